// Build-time tool: prints a help page into the PDF manual, so the manual and
// the pages in the help viewer carry the same text. Qt's rich-text engine is
// the one Qt Assistant shows the pages with, so both look alike.
// Usage: sv_helppdf PAGE.html OUT.pdf
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: sv_helppdf PAGE.html OUT.pdf\n");
        return 2;
    }
    QFile page(QString::fromLocal8Bit(argv[1]));
    if (!page.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "sv_helppdf: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString sHtml = QString::fromUtf8(page.readAll());
    const QRegularExpressionMatch title = QRegularExpression(QStringLiteral("<title>(.*?)</title>")).match(sHtml);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(argv[2]));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18),
                                      QPageLayout::Millimeter));
    printer.setDocName(title.hasMatch() ? title.captured(1) : QFileInfo(page).baseName());
    printer.setCreator(QStringLiteral("Sorvanta"));

    QTextDocument doc;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    // Pictures of the pages lie beside them: relative addresses resolve
    // against the page's own address.
    doc.setMetaInformation(QTextDocument::DocumentUrl,
                           QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()).toString());
    doc.setHtml(sHtml);
    doc.print(&printer);
    if (!QFileInfo(printer.outputFileName()).size()) {
        std::fprintf(stderr, "sv_helppdf: no PDF written to %s\n", argv[2]);
        return 1;
    }
    return 0;
}
