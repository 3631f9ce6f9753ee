#pragma once
// A course user's progress: the state of every exercise the user has started.

#include "RecordRating.h"

#include <QDateTime>
#include <QString>

#include <vector>

class CArchive;

// One exercise's state for one user.
class CCourseExState
{
public:
    bool m_bStarted = false; // the user's project file of the exercise exists
    QDateTime m_dtLastSave;  // last save of the exercise's project, UTC; null when never
    CRecordRating m_rating;  // rating of the exercise's recording at that save

    // int32 version 1 (read and ignored), bool8 started, the date-time in the
    // stream version's form, the rating record. The date-time is stored and
    // read as UTC in the years 1 to 9999 (null otherwise), so that it reads
    // back as stored in every stream version.
    void serialize(CArchive& ar);
    enum { MIN_STORED_BYTES = 41 }; // the date-time at least 8 bytes, the rating 28
};

// All states of one user; only started exercises have an entry.
class CCourseState
{
public:
    std::vector<QString> m_vExNames;         // exercise base names, in the order first saved
    std::vector<CCourseExState> m_vExStates; // parallel to m_vExNames

    // int32 version 1 (read and ignored), the names as a string vector, the
    // states as a record vector. A damaged stream leaves its status set.
    void serialize(CArchive& ar);
    // Loading what a damaged stream still holds: the exercises whose name
    // and state were read whole, up to the first that is cut or damaged.
    // True when the whole record was read.
    bool loadSalvaging(CArchive& ar);
    // Names and states of equal count: the only form the course uses.
    bool isConsistent() const { return m_vExNames.size() == m_vExStates.size(); }
};
