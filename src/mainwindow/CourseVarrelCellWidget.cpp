/*
 * Draws one exercise as a clickable tile and reports clicks and reset requests by signal.
 * getExInfo is the one source for what a tile shows: it takes the current user from the dialog and
 * that user's state from the course, and adapt, paintEvent, the click and the reset call it afresh
 * instead of keeping a copy. After a change of user or state adapt has to run, since it renews the
 * tool tip and the reset action and requests the repaint. The rating mode decides between stars on
 * a gradient and a grade on a coloured tile.
 */
#include "CourseVarrelCellWidget.h"

#include "Course.h"
#include "CourseManager.h"
#include "CourseVarrelDlg.h"
#include "GlobalConst.h"
#include "Graphics.h"
#include "Gui.h"
#include "KeyTools.h"
#include "NumTools.h"
#include "StarDrawer.h"
#include "WidgetTools.h"

#include <QAction>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The program's rating mode; a stored value of another number shows stars.
CRecordRating::RatingMode ratingMode()
{
    return g_pGui && g_pGui->getGuiConfigRating()->m_nRatingMode == CRecordRating::RATING_GRADE
               ? CRecordRating::RATING_GRADE
               : CRecordRating::RATING_STARS;
}

// Text centred on a point: a 0 x 0 rectangle there, not clipped.
void drawCentredText(QPainter& p, double x, double y, const QString& s)
{
    p.drawText(QRectF(x, y, 0.0, 0.0), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, s);
}

QFont arialFont(int nPixels, int nWeight = QFont::Normal)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(nPixels);
    f.setWeight(nWeight);
    return f;
}

} // namespace

// Cursor and tool tip are left to adapt(), so a new cell needs that call before it is complete.
// addAction is what brings the reset action into the context menu, as Qt::ActionsContextMenu lists
// the widget's own actions.
CourseVarrelCellWidget::CourseVarrelCellWidget(CCourse* pCourse, CourseVarrelDlg* pDlg, int nExNumber,
                                               const QString& sExName, const QString& sExID)
    : QWidget(nullptr)
    , m_pCourse(pCourse)
    , m_pCourseDlg(pDlg)
    , m_nExNumber(nExNumber)
    , m_sExName(sExName)
    , m_sExID(sExID)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_pActReset = new QAction(QIcon(QStringLiteral(":/gui/icons/reset.png")), tr("&Übung zurücksetzen"), this);
    m_pActReset->setStatusTip(tr("Setzt Inhalt und Bewertung dieser Übung zurück"));
    appendShortcutsToTooltip(m_pActReset, QString());
    connect(m_pActReset, &QAction::triggered, this, &CourseVarrelCellWidget::on_reset);
    addAction(m_pActReset);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Static because the dialog also uses it, without a cell, for its filler widgets and the table's
// minimum width.
QSize CourseVarrelCellWidget::getPrefSize()
{
    const bool bDutch = g_pKernel && g_pKernel->getGuiLanguage() == QLatin1String("nl");
    return QSize(bDutch ? 80 : 70, 40);
}

QSize CourseVarrelCellWidget::sizeHint() const
{
    return getPrefSize();
}

void CourseVarrelCellWidget::getExInfo(CCourseExState& state, double& dGrade, bool& bIsOpen) const
{
    const QString sUser = m_pCourseDlg->getCurrUser();
    m_pCourse->getExerciseState(sUser, m_sExID, state);
    const double dRating =
        m_pCourse->getSpecialBehav().m_bRateTotal ? state.m_rating.m_dTotRating : state.m_rating.m_dToneRating;
    // The choice between total and tone rating is the same as in the dialog's updateGUI; the two
    // must agree, or tiles and overall grade would rate by different measures.
    dGrade = CRecordRating::getGradeValue(ratingMode(), dRating);

    const CCourseManager* pManager = m_pCourse->getManager();
    const CCourseOpenExInfo open = pManager->getOpenEx();
    // Course, user and exercise must all match: the same exercise opened for another user does not
    // count as open here.
    bIsOpen = open.m_sCourse == pManager->getCourse(m_pCourse) && open.m_sUser == sUser && open.m_sEx == m_sExID;
}

void CourseVarrelCellWidget::adapt()
{
    CCourseExState state;
    double dGrade = -1.0;
    bool bIsOpen = false;
    getExInfo(state, dGrade, bIsOpen);

    setCursor(Qt::PointingHandCursor);
    QString sTip =
        QStringLiteral("<p style='white-space:pre'><font size=4><b>") + m_sExName + QStringLiteral("</b></font><br>");
    sTip += state.m_bStarted ? CRecordRating::getGradeString(ratingMode(), dGrade, true) : tr("unbearbeitet");
    if (bIsOpen)
        sTip += tr("<br>(Übung ist gerade geöffnet)");
    sTip += QStringLiteral("</p>");
    setToolTip(sTip);
    m_pActReset->setEnabled(state.m_bStarted);
    update();
}

QColor CourseVarrelCellWidget::gradeTileColor(bool bStarted, double dGrade)
{
    static const QColor white(255, 255, 255);
    if (!bStarted)
        return QColor(200, 200, 255);
    if (dGrade < 0.0)
        return getMixRGBColor(0.3, white, QColor(128, 128, 128), 255);
    // Grade 1 gives t = 0, grade 3 gives (3 - 1) / 4 = 0.5 and grade 5 gives 1; qBound holds
    // values outside 1 to 5 at the end colours.
    const double t = qBound(0.0, (dGrade - 1.0) / 4.0, 1.0);
    return getMixRGBColor(0.3, white, getMixRGBColor(t, COL_RATING_OK, COL_RATING_NOK, 255), 255);
}

void CourseVarrelCellWidget::paintEvent(QPaintEvent*)
{
    CCourseExState state;
    double dGrade = -1.0;
    bool bIsOpen = false;
    getExInfo(state, dGrade, bIsOpen);
    const CRecordRating::RatingMode mode = ratingMode();
    const int W = width(), H = height();
    const double xMid = W / 2.0;

    QPainter p(this);
    AntiAlias aa(&p, true);
    // The tile drawn below is inset by 3 pixels, so this fill stays visible as a frame around the
    // open exercise.
    if (bIsOpen)
        p.fillRect(QRect(0, 0, W, H), QColor(255, 200, 0));

    QBrush brush;
    if (mode == CRecordRating::RATING_STARS) {
        QLinearGradient grad(0, 0, 0, H);
        grad.setColorAt(0, state.m_bStarted ? QColor(140, 200, 255) : QColor(200, 200, 255));
        grad.setColorAt(1, state.m_bStarted ? QColor(255, 255, 255) : QColor(220, 220, 255));
        brush = QBrush(grad);
    } else {
        brush = QBrush(gradeTileColor(state.m_bStarted, dGrade));
    }
    {
        Pen pen(&p, QColor(128, 128, 128), 2);
        Brush br(&p, brush);
        p.drawRoundedRect(QRectF(3, 3, W - 6, H - 6), 3, 3);
    }

    Pen pen(&p, Qt::black, 1);
    // An exercise not started has no save date or rating to draw, so its number is the whole text.
    if (!state.m_bStarted) {
        Font font(&p, arialFont(12));
        drawCentredText(p, xMid, H / 2.0, tr("Übung %1").arg(m_nExNumber));
        return;
    }
    {
        Font font(&p, arialFont(10));
        const QString sDate =
            bIsOpen ? tr("(geöffnet)")
                    : QLocale(g_pKernel->getGuiLanguage()).toString(state.m_dtLastSave.toLocalTime(), tr("dd-MMM-yy"));
        drawCentredText(p, xMid, 0.3 * H, sDate);
    }
    if (mode == CRecordRating::RATING_STARS) {
        CStarDrawer* pStars = m_pCourseDlg->getStarDrawer();
        pStars->init(12);
        // Centres a strip of 5 x 12 = 60 pixels: a 70 x 40 tile gives x = 5 and y = RND(26 - 6) =
        // 20.
        pStars->drawStars(&p, (W - 60) / 2, RND(0.65 * H - 6), 5, dGrade);
    } else {
        Font font(&p, arialFont(14, QFont::Bold));
        drawCentredText(p, xMid, 0.65 * H, CRecordRating::getGradeString(mode, dGrade, false));
    }
}

void CourseVarrelCellWidget::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    CCourseExState state;
    double dGrade = -1.0;
    bool bIsOpen = false;
    // Read at the moment of the click, so that bIsOpen tells the dialog how things stand now and
    // not at the last repaint.
    getExInfo(state, dGrade, bIsOpen);
    emit si_exClicked(m_sExID, bIsOpen);
}

void CourseVarrelCellWidget::on_reset()
{
    CCourseExState state;
    double dGrade = -1.0;
    bool bIsOpen = false;
    getExInfo(state, dGrade, bIsOpen);
    emit si_exReset(m_sExID, bIsOpen);
}
