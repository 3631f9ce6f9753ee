#pragma once
// AlterClavWidget: a one-octave keyboard whose five black keys show a sharp
// or a flat and toggle that choice when clicked. Relative to the key: C to
// C for a major key, A to A for a minor key, the black keys standing for the
// scale degrees of the current key (the notation applies the choices after
// moving the pitch by the key's fifths into C). Part of the notation
// settings dialog. GUI thread.

#include "Alteration.h"

#include <QWidget>

class Claviature;
class QPainter;

class AlterClavWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AlterClavWidget(QWidget* pParent = nullptr);

    // On a change: store, repaint, emit si_altChanged.
    void setAlteration(const CAlteration& alt);
    const CAlteration& alteration() const { return m_alter; }
    // On a change: store, new key range, repaint, emit si_majorChanged.
    void setMajor(bool bMajor);
    bool isMajor() const { return m_bMajor; }
    // The keyboard's range and the pitches of the five black keys.
    void adaptClav();
    Claviature* claviature() const { return m_pClav; }
    int blackPitch(int i) const { return m_nBlackPitch[i]; }

    // Draws the sharp and flat icons on the black keys (the keyboard's paint
    // callback; pObj is the widget).
    static void paintCallback(void* pObj, Claviature* pClav, QPainter* pPainter, const QRect& rect);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void si_altChanged(CAlteration alt);
    void si_majorChanged(bool bMajor);

public slots:
    void on_keyClicked(int nPitch, Qt::MouseButton button);

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    Claviature* m_pClav;
    int m_nBlackPitch[CAlteration::NUM_BLACK] = {1, 3, 6, 8, 10};
    CAlteration m_alter;
    bool m_bMajor = true;
};

Q_DECLARE_METATYPE(CAlteration)
