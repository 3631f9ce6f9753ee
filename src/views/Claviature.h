#pragma once
// Claviature: the program's piano-keyboard widget over a MIDI range whose
// ends are white keys, horizontal (low pitches left) or vertical (low
// pitches at the bottom), in equal semitone slots or placed in proportion
// to frequency. It answers geometry questions (key rectangles, the key under
// a point, octave boundaries, fitting a keyboard to a pixel scale), plays
// keys with the mouse (momentary, glissando, latched with a hold pedal),
// writes the key under the mouse to a status bar and draws per-key overlay
// colours, octave lines and C markers. Owners also use unshown instances,
// only resized and rendered, as a drawing object. GUI thread only.
//
// Geometry is computed in horizontal logical coordinates: x along the keys
// from the low end, y across from the back edge (where black keys begin).
// A vertical keyboard shows the logical point (x, y) at the widget point
// (y, H - x).

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <climits>
#include <utility>
#include <vector>

class QPainter;
class QPixmap;
class QStatusBar;
class QTimer;

// The style of one C marker (the octave number written on a C key).
struct CClaviatureCMarker
{
    QColor m_col{0, 0, 0};
    bool m_bItalic = false;

    bool operator==(const CClaviatureCMarker& o) const { return m_col == o.m_col && m_bItalic == o.m_bItalic; }
    bool operator!=(const CClaviatureCMarker& o) const { return !(*this == o); }
};

class Claviature : public QWidget
{
    Q_OBJECT

public:
    enum PlayMode {
        PLAY_OFF = 0,    // display only
        PLAY_NORMAL = 1, // momentary
        PLAY_PEDAL = 2,  // momentary, or latched while the hold pedal is down
    };
    // Status mode bits: what the status text shows.
    enum { STATUS_NAME = 1, STATUS_MIDI = 2, STATUS_PEDAL = 4 };

    using PaintCallback = void (*)(void* pContext, Claviature* pClav, QPainter* pPainter, const QRect& updateRect);

    explicit Claviature(QWidget* pParent = nullptr);
    ~Claviature() override;

    // ---- Range and layout ----
    // Both ends white keys and nMin <= nMax, else ERR. A new range clears
    // colours, cursors and played keys.
    void setPitches(int nMin, int nMax);
    void setOrientation(Qt::Orientation o);
    void setLogMode(bool bOn);       // keys placed in proportion to frequency
    void setPianoRollMode(bool bOn); // black keys as long as white ones
    void setCMarkerEnable(bool bOn);
    Qt::Orientation orientation() const { return m_orientation; }
    int minPitch() const { return m_nMinPitch; }
    int maxPitch() const { return m_nMaxPitch; }
    int numPitches() const { return m_nNumKeys; }
    bool isLogMode() const { return m_bLogMode; }
    bool isPianoRollMode() const { return m_bPianoRoll; }
    bool isCMarkerEnabled() const { return m_bCMarkers; }
    bool isValidPitch(int nPitch) const { return nPitch >= m_nMinPitch && nPitch <= m_nMaxPitch; }

    // C markers: text before the octave number, the default style and
    // styles per octave (octave 4 red italic unless changed).
    void setCMarkerPrefix(const QString& sPrefix);
    void setCMarkerDef(const CClaviatureCMarker& marker);
    void setCMarkerCustom(const std::vector<int>& octaves, const std::vector<CClaviatureCMarker>& markers);
    void getCMarkerCustom(std::vector<int>& octaves, std::vector<CClaviatureCMarker>& markers) const;

    // ---- Colours and cursors (pitches outside the range are ignored) ----
    void setKeyColor(int nPitch, const QColor& col);       // transparent: none
    void setAloneKeyColor(int nPitch, const QColor& col);  // all others cleared
    void setAllKeyColors(const std::vector<QColor>& cols); // one per key, else ignored
    QColor keyColor(int nPitch) const;
    void setOctavSepColor(const QColor& col); // transparent: no lines
    QColor octavSepColor() const { return m_colOctavSep; }
    void setKeyCursor(int nPitch, const QCursor& cursor);
    void setAllKeyCursors(const std::vector<QCursor>& cursors);
    QCursor keyCursor(int nPitch) const;

    // Called at the end of every paint event, in widget coordinates.
    void setPaintCallback(void* pContext, PaintCallback fn);

    // ---- Geometry ----
    // Widget coordinates, from the rounded positions; bFrontOnly gives a
    // white key's strip beside the black keys. ERR outside the range.
    QRectF getKeyRect(int nPitch, bool bFrontOnly) const;
    // The key under a widget point (black keys win), or INT_MIN.
    int getPitchFromPos(int x, int y) const;
    // Positions (logical x) and pen widths of the octave boundaries.
    void getOctavSepLines(std::vector<double>& pos, std::vector<double>& widths) const;
    // Owners make a keyboard's depth this many semitone slots.
    static double getIdealKeyWHFactor() { return 6.8; }
    // How long (nSize) and how far before the scale's pixel 0 (nOffset) a
    // keyboard over nMinPitch..nMaxPitch must lie so that its keys sit on a
    // scale that shows dPitch0 at pixel 0 and dPitch1 at pixel nPixels.
    static void getConfigForScale(double dPitch0, double dPitch1, int nPixels, bool bLog, int& nMinPitch,
                                  int& nMaxPitch, int& nSize, int& nOffset);

    // ---- Play and status ----
    void setPlayMode(PlayMode mode); // a change clears played keys silently
    PlayMode playMode() const { return m_playMode; }
    // Clears the played keys without release signals (the sound engine has
    // already released them).
    void resetPlay();
    bool isKeyPressed(int nPitch) const;
    void setStatusMode(int nMode) { m_nStatusMode = nMode; }
    int statusMode() const { return m_nStatusMode; }
    void setStatusBar(QStatusBar* pBar) { m_pStatusBar = pBar; } // not owned
    QStatusBar* statusBar() const { return m_pStatusBar; }
    void setToneNamesInternat(bool b) { m_bInternatNames = b; }
    bool hasToneNamesInternat() const { return m_bInternatNames; }
    // 0 or 12 names replacing the built-in short tone names, else ERR.
    void setToneNames(const std::vector<QString>& names);

    // ---- Drawing internals, public for owners' tests and benchmarks ----
    // Key state value: white 0, 1, 3; black 0, 1, 3, 4 (see ClaviaturePaint.cpp).
    int getKeyFlags(int nKey) const;
    int getBlackKeyShadeW(int nWidth) const;
    QRectF getCMarkerRect(int nPitch, bool bAvgWidth) const;
    int cachedPictureCount() const;

signals:
    void si_keyClicked(int nPitch, Qt::MouseButton button);
    void si_keyPressed(int nPitch);
    void si_keyReleased(int nPitch);

protected slots:
    void on_updatePedal();

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    using PictureCache = std::vector<std::pair<int, QPixmap*>>;

    void recalcGraphicValues();
    void clearCaches();
    // Repaints the keys whose colour differs from before, only their strip.
    void updateKeyColors(const std::vector<QColor>& vBefore);
    void adaptStatusInfo();
    bool isPedalPlay() const; // PLAY_PEDAL with the pedal down
    // The pedal poll runs while the pedal is down over pressed keys in
    // PLAY_PEDAL: only then can its release change anything. Mouse presses,
    // drags and releases poll the pedal themselves.
    void adaptPedalTimer();
    void setPressed(int nKey, bool bOn);
    void toggleKey(int nKey);
    int keyAtMouse(const QMouseEvent* pEvent) const;
    QRectF toWidget(const QRectF& logical) const;
    int prevWhiteKey(int nKey) const;

    // Painting (ClaviaturePaint.cpp).
    const QPixmap* keyPicture(int nKey, int nState, int nWidth);
    // A picture depends only on the state and the width (and the geometry).
    QPixmap* drawWhitePicture(int nState, int nWidth) const;
    QPixmap* drawBlackPicture(int nState, int nWidth) const;
    void drawPlainBar(QPainter* p, int nKey) const;
    void drawCMarkers(QPainter* p, const QRect& updateRect);
    bool calcRectFont(const QString& sText, const QRectF& rect, bool bItalic, QFont& font) const;

    Qt::Orientation m_orientation = Qt::Horizontal;
    int m_nMinPitch = 21;
    int m_nMaxPitch = 108;
    int m_nNumKeys = 88;
    std::vector<bool> m_black;
    bool m_bLogMode = false;
    bool m_bPianoRoll = false;
    std::vector<QColor> m_keyCols;
    QColor m_colOctavSep = Qt::transparent;
    bool m_bCMarkers = false;
    QString m_sCMarkerPrefix = QStringLiteral("C");
    CClaviatureCMarker m_cMarkerDef;
    std::vector<int> m_cMarkerOctaves;
    std::vector<CClaviatureCMarker> m_cMarkerCustom;
    void* m_pPaintContext = nullptr;
    PaintCallback m_pPaintFn = nullptr;
    std::vector<QCursor> m_keyCursors;
    PlayMode m_playMode = PLAY_OFF;
    int m_nStatusMode = STATUS_NAME | STATUS_MIDI | STATUS_PEDAL;
    QStatusBar* m_pStatusBar = nullptr;
    bool m_bInternatNames = false;
    std::vector<QString> m_toneNames;

    double m_dLength = 1.0;
    double m_dDepth = 1.0;
    int m_nBlackDepth = 1;
    double m_dSlot = 1.0;
    std::vector<double> m_keyStart, m_keyEnd; // rounded
    std::vector<QRectF> m_keyRects;
    std::vector<double> m_keyStartU, m_keyEndU; // unrounded
    std::vector<QRectF> m_keyRectsU;
    bool m_bCMarkerFontValid = false;
    QFont m_cMarkerFont;
    PictureCache m_whiteCache[8];
    PictureCache m_blackCache[8];

    int m_nMouseKey = -1; // key index under the mouse
    bool m_bLeftDown = false;
    std::vector<bool> m_pressed;
    bool m_bPedalDown = false;
    QTimer* m_pPedalTimer = nullptr;
};
