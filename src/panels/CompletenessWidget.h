#pragma once
// CompletenessWidget: a completed fraction as a bar with a centred text,
// "Komplett: 38 / 100" over a number of items, or "Komplett: 50 %". Its
// owners (the rating tool bar, the course dialog) push the values. GUI thread.

#include <QFont>
#include <QString>
#include <QWidget>

class CompletenessWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CompletenessWidget(QWidget* pParent = nullptr);

    // Completed fraction 0..1; the preferred width stays.
    void setCompl(double dCompl);
    double getCompl() const { return m_dCompl; }
    // Number of items; 0 shows a percentage. Re-measures the preferred width.
    void setTotalCount(int nTotalCount);
    int totalCount() const { return m_nTotalCount; }

    // "Komplett: %1 / %2" (RND(count x fraction), count), or with a count of
    // 0 "Komplett: %1 %" (RND(fraction x 100)).
    static QString getComplString(double dCompl, int nTotalCount);

    void adaptMaxWidgetW();

    static const int HEIGHT = 26;
    static const int MARGIN = 8;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QFont m_font;
    int m_nMaxWidgetW = 0;
    double m_dCompl = 0.0;
    int m_nTotalCount = 0;
};
