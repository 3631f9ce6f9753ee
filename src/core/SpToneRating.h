#pragma once
// CSpToneRating: the rating of one target tone of the template against the
// current template recording. The kernel keeps one per tone and rebuilds the
// list whenever the tones, the curve or the tolerances change; never stored.

class CSpToneRating
{
public:
    bool m_bRated = false;     // at least one sample of the tone could be rated
    double m_dRating = 1.0;    // mean error of the rated samples: 0 perfect .. 1 wrong
    double m_dDeviation = 0.0; // mean signed deviation in semitones (positive: sung higher)
};
