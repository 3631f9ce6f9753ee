/*
 * Builds the widgets of the sound wizard: setupUi creates thirteen pages in a fixed order and
 * stores the controls the dialog needs later in members of Ui_SoundWizardDlg. The helpers in the
 * unnamed namespace each create a piece with its parent and mostly return it, so that their calls
 * can be nested in addWidget and addLayout. Texts travel as untranslated literals until label,
 * newPage or another helper passes them to T. Nothing is connected here, the combo boxes stay
 * empty and the sliders get no range, so the dialog has to fill and connect them after setupUi.
 */
#include "SoundWizardForm.h"

#include "LevelWidget.h"
#include "SoundWizardBallWidget.h"
#include "VolumeSlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

namespace {

// lupdate cannot follow texts through these helpers, so each text is marked
// with QT_TRANSLATE_NOOP where it is written.
QString T(const char* sz)
{
    // The context must be the same string as in the QT_TRANSLATE_NOOP marks. With a different one
    // the lookup finds nothing and returns its argument, so the German source text would appear in
    // every language.
    return QCoreApplication::translate("SoundWizardDlg", sz);
}

// A page with one vertical column of controls.
QWizardPage* newPage(QWizard* pWizard, const char* szName, const char* szTitle, QVBoxLayout*& pCol)
{
    // The new column is handed back through pCol, so the caller's variable points to the new page
    // from here on. Name and title are plain literals; the title is translated here and must not
    // be translated by the caller.
    QWizardPage* pPage = new QWizardPage(pWizard);
    pPage->setObjectName(szName);
    pPage->setTitle(T(szTitle));
    // Wide enough that the texts keep the lines their breaks ask for.
    pPage->setMinimumWidth(560);
    // A layout constructed with the page as its parent installs itself on that page, so no
    // setLayout call is needed and the page owns the layout.
    pCol = new QVBoxLayout(pPage);
    // addPage gives the page the id after the highest one in use, starting at 0. The order of the
    // newPage calls therefore fixes the page ids: a page inserted in the middle shifts all later
    // ids, and code that uses them has to follow.
    pWizard->addPage(pPage);
    return pPage;
}

QLabel* label(QWidget* pParent, const char* szName, const char* szText, bool bWrap = true)
{
    QLabel* p = new QLabel(pParent);
    p->setObjectName(szName);
    // The format is set explicitly, so that the markup in the texts does not depend on Qt's guess
    // whether a string is rich text.
    p->setTextFormat(Qt::RichText);
    p->setText(T(szText));
    // Wrapping is switched off for short pieces such as "1)", the latency values and the volume
    // captions, which would otherwise be broken when their row gets narrow.
    p->setWordWrap(bWrap);
    return p;
}

QLabel* picture(QWidget* pParent, const char* szName, const QString& sFile)
{
    QLabel* p = new QLabel(pParent);
    p->setObjectName(szName);
    // A path beginning with ":/" is looked up in the resources built into the program. If the
    // entry is absent, the pixmap is null and the label stays blank without an error message, so a
    // renamed picture is noticed only by looking at the page.
    p->setPixmap(QPixmap(sFile));
    p->setAlignment(Qt::AlignCenter);
    return p;
}

QFrame* separator(QWidget* pParent)
{
    QFrame* p = new QFrame(pParent);
    p->setFrameShape(QFrame::HLine);
    p->setFrameShadow(QFrame::Sunken);
    return p;
}

// A checkable start/stop button with a 20 x 20 icon that follows its state.
QPushButton* actionButton(QWidget* pParent, const char* szName, const char* szText, const QString& sIconOff,
                          const QString& sIconOn)
{
    QPushButton* p = new QPushButton(pParent);
    p->setObjectName(szName);
    p->setText(T(szText));
    // A checkable button flips its state on the click before it emits the signal, so a slot
    // receives the new state: true asks for a start, false for a stop.
    p->setCheckable(true);
    QIcon icon;
    // The button draws the On file while it is checked and the Off file otherwise. Setting the
    // checked state is therefore enough to change the icon, also when the dialog does so after a
    // failed start.
    icon.addFile(sIconOff, QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(sIconOn, QSize(), QIcon::Normal, QIcon::On);
    p->setIcon(icon);
    p->setIconSize(QSize(20, 20));
    return p;
}

QPushButton* playButton(QWidget* pParent, const char* szName, const char* szText)
{
    // The test buttons and the start buttons of the latency pages share this pair of icons; the
    // recording button calls actionButton with icons of its own.
    return actionButton(pParent, szName, szText, ":/gui/icons/soundPlay.png", ":/gui/icons/soundPlayStop.png");
}

// The button alone at the left of its row.
QHBoxLayout* leftRow(QWidget* pWidget)
{
    // The row is created without a parent. The caller must add it to a layout of the page, which
    // then owns it; the widget itself already belongs to the page.
    QHBoxLayout* pRow = new QHBoxLayout;
    pRow->addWidget(pWidget);
    // The stretch takes the width left over. Without it the widget would be the only item in the
    // row and could be pulled across the whole page.
    pRow->addStretch(1);
    return pRow;
}

QComboBox* deviceCombo(QWidget* pParent, const char* szName)
{
    QComboBox* p = new QComboBox(pParent);
    p->setObjectName(szName);
    // The palette is copied, changed and set again, so the colours not named here stay those of
    // the style. Base is set for each of the three colour groups, since a group left out would
    // keep the colour of the style.
    QPalette pal = p->palette();
    pal.setColor(QPalette::Active, QPalette::Base, QColor(255, 255, 255));
    pal.setColor(QPalette::Inactive, QPalette::Base, QColor(255, 255, 255));
    // Alpha 153 of 255 is 60 percent opacity: a disabled box lets some of the background through
    // and so looks paler than an enabled one.
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(255, 255, 255, 153));
    p->setPalette(pal);
    return p;
}

VolumeSlider* volumeSlider(QWidget* pParent, const char* szName)
{
    VolumeSlider* p = new VolumeSlider(pParent);
    p->setObjectName(szName);
    // VolumeSlider is constructed with the parent alone, so the direction is set explicitly;
    // hSlider passes it to the constructor instead.
    p->setOrientation(Qt::Horizontal);
    return p;
}

QSlider* hSlider(QWidget* pParent, const char* szName)
{
    // The range stays at Qt's default of 0 to 99 here. The dialog must set the range before the
    // value, because a slider clips a value outside its range: 120 would become 99.
    QSlider* p = new QSlider(Qt::Horizontal, pParent);
    p->setObjectName(szName);
    return p;
}

QLabel* latencyLabel(QWidget* pParent, const char* szName)
{
    // The text only fills the place until a latency is written into the label. It is not marked
    // for translation, so T finds no entry and returns it unchanged.
    return label(pParent, szName, "<font size=4>000 ms</font>", false);
}

// "Nummer" and text side by side, the number at the top left.
QHBoxLayout* numberedRow(QLabel* pNum, QLabel* pText)
{
    QHBoxLayout* pRow = new QHBoxLayout;
    // Without the top alignment the number would be centred vertically and would stand beside the
    // middle of a text that wraps to several lines. The stretch of 1 below gives the text all the
    // remaining width.
    pRow->addWidget(pNum, 0, Qt::AlignLeft | Qt::AlignTop);
    pRow->addWidget(pText, 1);
    return pRow;
}

// The volume row "&Wave:" / "&Midi:" with the label as buddy.
void addVolume(QHBoxLayout* pRow, QWidget* pParent, const char* szText, VolumeSlider* pSlider, int nStretch)
{
    QLabel* pLabel = label(pParent, "", szText, false);
    // The buddy makes the & in the caption work: the key after it, W in "&Wave:", moves the focus
    // to the slider. The slider has to exist already, which holds because callers create it in the
    // argument list.
    pLabel->setBuddy(pSlider);
    pRow->addWidget(pLabel);
    // With stretch 0 the slider keeps its preferred width beside the caller's closing stretch;
    // with a larger factor it takes a share of the free width.
    pRow->addWidget(pSlider, nStretch);
}

// Check box "Software-Verstärkung" with the factor slider in its row.
void amplifRow(QVBoxLayout* pCol, QWidget* pPage, const char* szHint, const char* szChk, const char* szSl,
               QCheckBox*& pChk, QSlider*& pSl)
{
    pCol->addWidget(label(
        pPage, szHint,
        QT_TRANSLATE_NOOP("SoundWizardDlg", "<font size=4>Ausschlag immer noch gering? <b>Zur Not</b> hilft</font>")));
    QHBoxLayout* pRow = new QHBoxLayout;
    // Check box and slider are returned through the reference parameters, since one call yields
    // two controls. The input device page and the threshold page each pass their own pair of
    // members, so a change of the amplification has to be shown in both pairs.
    pChk = new QCheckBox(pPage);
    pChk->setObjectName(szChk);
    pChk->setText(T(QT_TRANSLATE_NOOP("SoundWizardDlg", "&Software-Verstärkung")));
    pSl = hSlider(pPage, szSl);
    pRow->addWidget(pChk);
    // The slider gets all the width the check box leaves, so a longer translated caption shortens
    // the slider and does not widen the page.
    pRow->addWidget(pSl, 1);
    pCol->addLayout(pRow);
}

} // namespace

void Ui_SoundWizardDlg::setupUi(QWizard* pWizard)
{
    // A name the caller has already given to the wizard is kept.
    if (pWizard->objectName().isEmpty())
        pWizard->setObjectName("SoundWizardDlg");
    // Merely a starting size; SoundWizardDlg fits itself to its screen afterwards.
    pWizard->resize(604, 593);
    pWizard->setWindowTitle(T(QT_TRANSLATE_NOOP("SoundWizardDlg", "Sound-Einrichtung")));
    // setOptions replaces the whole set and does not add to it, so options that the wizard style
    // had switched on by default are off after this call. To add a single option, use setOption or
    // combine the flags here.
    pWizard->setOptions(QWizard::HelpButtonOnRight);
    // Both variables are reused for each page. newPage must come first in a page's section,
    // because until then col and p still refer to the previous page and new controls would end up
    // there.
    QVBoxLayout* col = nullptr;
    QWizardPage* p = nullptr;

    // 0: welcome at the first start.
    p = pageWelcomeStart = newPage(pWizard, "pageWelcomeStart", QT_TRANSLATE_NOOP("SoundWizardDlg", "Willkommen"), col);
    col->addWidget(
        label(p, "label_15", QT_TRANSLATE_NOOP("SoundWizardDlg", "<font size=4>Herzlich willkommen bei</font>")));
    {
        QHBoxLayout* row = new QHBoxLayout;
        // The spacing indents the program's name by 30 pixels against the line above it.
        row->addSpacing(30);
        row->addWidget(
            label(p, "label_16", QT_TRANSLATE_NOOP("SoundWizardDlg", "<font size=5><i>Sorvanta </i>!</font>")), 1);
        col->addLayout(row);
    }
    col->addWidget(label(
        p, "label_49",
        QT_TRANSLATE_NOOP("SoundWizardDlg",
                          "<font size=4>Bitte gehen Sie vor der ersten Benutzung die folgenden Schritte durch, um den "
                          "<b>Sound</b> einzurichten.</font>")));
    // The assignment inside the call stores the pointer in the member and passes the same pointer
    // on to the layout. The pages below do this for each control that the dialog has to reach
    // later; labels with a fixed text get no member.
    col->addWidget(label_56 = picture(p, "label_56", ":/gui/images/sorvantaCube.png"));
    // The closing stretch collects the spare height below the controls. Since all pages get the
    // same size, a short page would otherwise spread its texts over the full height.
    col->addStretch(1);

    // 1: headphones or a microphone at the mouth.
    p = pageGen = newPage(pWizard, "pageGen", QT_TRANSLATE_NOOP("SoundWizardDlg", "1) Allgemeines"), col);
    col->addWidget(label(
        p, "label_12",
        QT_TRANSLATE_NOOP("SoundWizardDlg",
                          "<font size=4><i>Sorvanta</i> spielt <b>Begleitungs-Sound</b> ab und macht<br>gleichzeitig "
                          "eine <b>Aufnahme</b> Ihres Gesangs (oder Instruments).</font>")));
    col->addWidget(
        label(p, "label_13",
              QT_TRANSLATE_NOOP("SoundWizardDlg",
                                "<font size=4>Wichtig dabei ist, dass die Aufnahme <b>nur Ihren</b> Gesang<br>(bzw. "
                                "Instrument) enthält. Sie haben daher zwei Möglichkeiten:</font>")));
    col->addWidget(separator(p));
    col->addLayout(numberedRow(
        label(p, "label_5", "<font size=4>1)</font>", false),
        label(p, "label_3",
              QT_TRANSLATE_NOOP("SoundWizardDlg",
                                "<font size=4>Am besten: Verwenden Sie <b>Kopfhörer</b> (und ein beliebiges "
                                "Mikrofon).</font>"))));
    col->addWidget(picture(p, "label_4", ":/gui/images/soundWithHeadphones.png"));
    col->addWidget(separator(p));
    col->addLayout(numberedRow(
        label(p, "label_6", "<font size=4>2)</font>", false),
        label(p, "label_7",
              QT_TRANSLATE_NOOP("SoundWizardDlg",
                                "<font size=4>Benutzen Sie ein <b>Mikrofon direkt an Ihrem Mund</b> (bzw. "
                                "Instrument). Entfernen Sie sich möglichst weit von den Lautsprechern, und regeln "
                                "Sie die Lautstärke möglichst leise.</font>"))));
    // This page has no closing stretch, so spare height is shared out among the texts, pictures
    // and lines of the column.
    col->addWidget(picture(p, "label_8", ":/gui/images/soundWithSpeakers.png"));

    // 2: wave output.
    p = pageWaveOut = newPage(pWizard, "pageWaveOut", QT_TRANSLATE_NOOP("SoundWizardDlg", "2) Wave-Ausgabe"), col);
    {
        // The label is kept in a local variable because its buddy, the combo box, is created only
        // afterwards. Label first, control second is also the order in which they stand in the
        // column.
        QLabel* l = label(
            p, "label_18",
            QT_TRANSLATE_NOOP("SoundWizardDlg",
                              "<font size=4>Wählen Sie das <b>Wave-&Gerät</b>, über das später Ihre <b>Aufnahme</b> "
                              "(Gesang bzw. Instrument) <b>vorgespielt</b> werden soll:</font>"));
        col->addWidget(l);
        QHBoxLayout* row = new QHBoxLayout;
        row->addWidget(cbWaveOutDev = deviceCombo(p, "cbWaveOutDev"));
        row->addWidget(buWaveOutTest = playButton(p, "buWaveOutTest", QT_TRANSLATE_NOOP("SoundWizardDlg", "&Test")));
        row->addStretch(1);
        col->addLayout(row);
        // Alt+G now leads to the combo box. Within a page the marked letters must differ, here G,
        // T and L; other pages may reuse them, because the shortcuts of hidden widgets do not
        // respond.
        l->setBuddy(cbWaveOutDev);
        col->addWidget(separator(p));
        l = label(p, "label_14",
                  QT_TRANSLATE_NOOP("SoundWizardDlg",
                                    "<font size=4>Bei Bedarf können Sie die <b>Wave-&Lautstärke</b> anpassen:</font>"));
        col->addWidget(l);
        col->addLayout(leftRow(volWaveOutVol = volumeSlider(p, "volWaveOutVol")));
        l->setBuddy(volWaveOutVol);
        col->addWidget(lbWaveOutHintVol = label(
                           p, "lbWaveOutHintVol",
                           QT_TRANSLATE_NOOP("SoundWizardDlg",
                                             "<font size=4>Die Lautstärke ist außerdem regelbar in der <b>globalen "
                                             "Sound-Einstellung</b> Ihres Rechners (Sound-Symbol in XXX).</font>")));
        col->addStretch(1);
    }

    // 3: MIDI output.
    p = pageMidiOut = newPage(pWizard, "pageMidiOut", QT_TRANSLATE_NOOP("SoundWizardDlg", "3) Midi-Ausgabe"), col);
    {
        QLabel* l = label(
            p, "label_21",
            QT_TRANSLATE_NOOP("SoundWizardDlg",
                              "<font size=4>Wählen Sie das <b>Midi-&Gerät</b>, über das <b>Solltöne und Begleitung</b> "
                              "vorgespielt werden sollen:</font>"));
        col->addWidget(l);
        QHBoxLayout* row = new QHBoxLayout;
        row->addWidget(cbMidiOutDev = deviceCombo(p, "cbMidiOutDev"));
        row->addWidget(buMidiOutTest = playButton(p, "buMidiOutTest", QT_TRANSLATE_NOOP("SoundWizardDlg", "&Test")));
        row->addStretch(1);
        col->addLayout(row);
        l->setBuddy(cbMidiOutDev);
        col->addWidget(lbMidiOutHintDev = label(
                           p, "lbMidiOutHintDev",
                           QT_TRANSLATE_NOOP("SoundWizardDlg",
                                             "<font size=4>Wenn das gewünschte Gerät (z.B. USB-Kopfhörer) nicht in "
                                             "der Liste enthalten ist, versuchen Sie stattdessen, dieses Gerät in der "
                                             "<b>globalen Sound-Einstellung</b> Ihres Rechners als "
                                             "<b>Standardgerät</b> festzulegen (XXX).</font>")));
        col->addWidget(separator(p));
        l = label(p, "label_17",
                  QT_TRANSLATE_NOOP("SoundWizardDlg",
                                    "<font size=4>Bei Bedarf können Sie die <b>Midi-&Lautstärke</b> anpassen:</font>"));
        col->addWidget(l);
        // A widget can sit in one place only, so each of the five pages with a MIDI volume has a
        // slider of its own, and likewise the three with a wave volume. Nothing here links them;
        // the dialog has to keep them at one value, and a further slider must be included there.
        col->addLayout(leftRow(volMidiOutVol = volumeSlider(p, "volMidiOutVol")));
        l->setBuddy(volMidiOutVol);
        col->addWidget(lbMidiOutHintVol = label(
                           p, "lbMidiOutHintVol",
                           QT_TRANSLATE_NOOP("SoundWizardDlg",
                                             "<font size=4>Die Lautstärke ist außerdem regelbar in der <b>globalen "
                                             "Sound-Einstellung</b> Ihres Rechners (Sound-Symbol in XXX).</font>")));
        col->addStretch(1);
    }

    // QT_TRANSLATE_NOOP only marks the literal and leaves it as it is, so this variable holds the
    // source text and label translates it. Pages 4 and 5 share the string, which keeps their hints
    // the same and gives translators one entry.
    const char* szHintLevel = QT_TRANSLATE_NOOP(
        "SoundWizardDlg",
        "<font size=4>Sollten Sie <b>keinen</b> oder nur sehr <b>geringen</b> Ausschlag sehen, oder wenn der Ausschlag "
        "den rechten Rand erreicht (<b>Übersteuerung</b>), können Sie womöglich den Pegel bzw. Verstärkung des "
        "Mikrofons in der <b>globalen Sound-Einstellung</b> Ihres Rechners nachregeln (XXX).</font>");
    // A link in a rich text label makes it clickable. As opening external links is off by default,
    // QLabel emits linkActivated and leaves the reaction to the dialog.
    const char* szHintMicro =
        QT_TRANSLATE_NOOP("SoundWizardDlg", "<font size=4><a href=\"_LINK_\">Hinweise zum Mikrofon</a></font>");

    // 4: input device and level.
    p = pageWaveIn0 = newPage(pWizard, "pageWaveIn0", QT_TRANSLATE_NOOP("SoundWizardDlg", "4) Aufnahme: Gerät"), col);
    {
        QLabel* l = label(
            p, "label_22",
            QT_TRANSLATE_NOOP("SoundWizardDlg",
                              "<font size=4>Wählen Sie das <b>&Eingabegerät (Mikrofon)</b>, über das Sie Ihren Gesang "
                              "(bzw. Instrument) <b>aufnehmen</b> möchten:</font>"));
        col->addWidget(l);
        col->addLayout(leftRow(cbWaveInDev = deviceCombo(p, "cbWaveInDev")));
        l->setBuddy(cbWaveInDev);
        col->addWidget(label(
            p, "label_20",
            QT_TRANSLATE_NOOP("SoundWizardDlg",
                              "<font size=4>Während Sie singen (spielen), sollten Sie hier einen <b>Ausschlag</b> "
                              "sehen:</font>")));
        // Page 4 only shows the level. The display on page 5 gets the same readings but is also
        // the one whose slider position the dialog takes over as the threshold.
        levWaveIn0Level = new LevelWidget(p);
        levWaveIn0Level->setObjectName("levWaveIn0Level");
        col->addWidget(levWaveIn0Level);
        col->addWidget(lbWaveIn0HintLevel = label(p, "lbWaveIn0HintLevel", szHintLevel));
        col->addWidget(separator(p));
        // The object names carry the page's digit, so that a search by name finds exactly one
        // control although both input pages have the same row.
        amplifRow(col, p, "label_62", "chkWaveIn0Amplif", "slWaveIn0Amplif", chkWaveIn0Amplif, slWaveIn0Amplif);
        col->addWidget(lbWaveIn0HintMicro = label(p, "lbWaveIn0HintMicro", szHintMicro));
        col->addStretch(1);
    }

    // 5: threshold.
    p = pageWaveIn1 =
        newPage(pWizard, "pageWaveIn1", QT_TRANSLATE_NOOP("SoundWizardDlg", "5) Aufnahme: Schwellwert"), col);
    {
        col->addWidget(label(
            p, "label_25",
            QT_TRANSLATE_NOOP("SoundWizardDlg",
                              "<font size=4>Ob Sie gerade singen (spielen) oder nicht, erkennt <i>Sorvanta</i> an der "
                              "<b>Lautstärke des Mikrofonsignals</b>.</font>")));
        levWaveIn1Level = new LevelWidget(p);
        levWaveIn1Level->setObjectName("levWaveIn1Level");
        col->addWidget(levWaveIn1Level);
        col->addWidget(
            label(p, "label_26",
                  QT_TRANSLATE_NOOP(
                      "SoundWizardDlg",
                      "<font size=4>Verstellen Sie den <b>Schieber</b> mit der Maus so, dass der rote Ausschlag "
                      "<b>bei vorhandenem Signal (Gesang / Instrument) über die Schwelle</b> reicht, und "
                      "<b>ohne Signal darunter</b> bleibt.</font>")));
        col->addWidget(lbWaveIn1HintLevel = label(p, "lbWaveIn1HintLevel", szHintLevel));
        col->addWidget(separator(p));
        amplifRow(col, p, "label_64", "chkWaveIn1Amplif", "slWaveIn1Amplif", chkWaveIn1Amplif, slWaveIn1Amplif);
        col->addWidget(lbWaveIn1HintMicro = label(p, "lbWaveIn1HintMicro", szHintMicro));
        col->addStretch(1);
    }

    // 6: recognition profile.
    p = pageRecogSett =
        newPage(pWizard, "pageRecogSett", QT_TRANSLATE_NOOP("SoundWizardDlg", "6) Optimierung Erkennung"), col);
    {
        QLabel* l = label(
            p, "label_54",
            QT_TRANSLATE_NOOP("SoundWizardDlg",
                              "<font size=4>Wählen Sie, für welchen <b>&Anwendungsfall</b> Sie <i>Sorvanta</i> nutzen "
                              "möchten (Standardwert für neue Projekte):</font>"));
        col->addWidget(l);
        // The box stays empty here. _on_cbrecogSett expects each profile entry to carry its
        // profile index as item data; an entry without it, such as a separator, changes nothing.
        col->addLayout(leftRow(cbRecogSett = deviceCombo(p, "cbRecogSett")));
        l->setBuddy(cbRecogSett);
        col->addWidget(separator(p));
        // The tool bar's recognition icon stands inline in the sentence, so
        // that the sentence wraps as a whole.
        QLabel* pLater = label(
            p, "label_57",
            QT_TRANSLATE_NOOP("SoundWizardDlg",
                              "<font size=4>Sie können dies später bei <img src=\":/gui/icons/soundRecog.png\"> in "
                              "der Sound-Leiste ändern.</font>"));
        col->addWidget(pLater);
        col->addWidget(
            label(p, "label_60",
                  QT_TRANSLATE_NOOP(
                      "SoundWizardDlg",
                      "<font size=4>Dort können Sie außerdem den <b>Tonhöhenbereich</b> einschränken, falls Sie "
                      "feststellen sollten, dass falsche Oktavlagen erkannt werden.</font>")));
        col->addWidget(
            label(p, "label_61",
                  QT_TRANSLATE_NOOP("SoundWizardDlg",
                                    "<font size=4>Wenn Sie <b>Obertongesang</b> üben möchten, begrenzen Sie den "
                                    "Tonhöhenbereich dort auf den <b>Grundtonbereich</b>.</font>")));
        col->addStretch(1);
    }

    // 7: done, at the first start.
    p = pageWelcomeEnd = newPage(pWizard, "pageWelcomeEnd", QT_TRANSLATE_NOOP("SoundWizardDlg", "Fertig"), col);
    col->addWidget(label(p, "label_50", QT_TRANSLATE_NOOP("SoundWizardDlg", "<font size=5>Geschafft!</font>")));
    col->addWidget(label(
        p, "label_51",
        QT_TRANSLATE_NOOP("SoundWizardDlg",
                          "<font size=4>Wenn Sie später Änderungen vornehmen möchten, finden Sie diesen Dialog im Menü "
                          "unter <b>Extras -> Sound-Einrichtung</b>.</font>")));
    col->addWidget(label(
        p, "label_52",
        QT_TRANSLATE_NOOP("SoundWizardDlg",
                          "<font size=4>Dort können Sie auch eine <b>zeitliche Kalibrierung</b> durchführen, wenn Sie "
                          "feststellen sollten, dass Wave-Sound, Midi-Sound, Aufnahme und Grafik nicht exakt "
                          "aufeinander synchronisiert sind.</font>")));
    col->addWidget(separator(p));
    col->addWidget(label(p, "label_53", QT_TRANSLATE_NOOP("SoundWizardDlg", "<font size=5>Und nun viel Spaß!</font>")));
    col->addWidget(
        label(p, "label_63",
              QT_TRANSLATE_NOOP("SoundWizardDlg",
                                "<font size=4>Sollten Sie <b>Hilfe</b> benötigen, empfehlen wir Ihnen<br>die <b>Los "
                                "geht's</b>-Kapitel und das <b>Video</b> im Hilfemenü:</font>")));
    // No file name is passed, so the label starts without a picture. It is kept in a member so
    // that one can be set later.
    col->addWidget(lbHelpMenu = picture(p, "lbHelpMenu", QString()));
    col->addStretch(1);

    // 8: calibrate or not.
    p = pageCalibr = newPage(pWizard, "pageCalibr", QT_TRANSLATE_NOOP("SoundWizardDlg", "Zeitliche Kalibrierung"), col);
    col->addWidget(
        label(p, "label_47",
              QT_TRANSLATE_NOOP(
                  "SoundWizardDlg",
                  "<font size=4>Im Folgenden ist eine <b>zeitliche Kalibrierung</b> möglich, um "
                  "<b>Wave-Sound</b>, <b>Midi-Sound</b>, <b>Aufnahme</b> und <b>Grafik</b> exakt aufeinander zu "
                  "synchronisieren.</font>")));
    col->addWidget(
        label(p, "label_48",
              QT_TRANSLATE_NOOP(
                  "SoundWizardDlg",
                  "<font size=4>Abhängig von Ihrem Rechner und den verwendeten Geräten sind die vorgegebenen "
                  "Standardwerte mehr oder weniger geeignet. Um auch bei <b>schnellen Stücken</b> (mit kürzeren "
                  "Tönen) auf der sicheren Seite zu sein, verwenden Sie die Kalibrierung.</font>")));
    // The gap sets the choice apart from the explanation above it.
    col->addSpacing(10);
    // Radio buttons with the same parent exclude each other, so no button group is needed:
    // checking one clears the other. A further, unrelated pair on this page would need a group of
    // its own. Neither is checked here; the dialog has to set the current choice.
    rbCalibrNo = new QRadioButton(T(QT_TRANSLATE_NOOP("SoundWizardDlg", "&Nein, Standardwerte")), p);
    rbCalibrNo->setObjectName("rbCalibrNo");
    rbCalibrYes = new QRadioButton(T(QT_TRANSLATE_NOOP("SoundWizardDlg", "&Ja, Kalibrierung")), p);
    rbCalibrYes->setObjectName("rbCalibrYes");
    col->addWidget(rbCalibrNo);
    col->addWidget(rbCalibrYes);
    col->addStretch(1);

    // 9: MIDI-output latency.
    p = pageMidiOutCalibr =
        newPage(pWizard, "pageMidiOutCalibr", QT_TRANSLATE_NOOP("SoundWizardDlg", "7) Latenzzeit Midi-Ausgabe"), col);
    {
        col->addWidget(label(
            p, "label_28",
            QT_TRANSLATE_NOOP("SoundWizardDlg",
                              "<font size=4>In diesem Schritt geht es darum, <b>zeitlich</b> den <b>Midi-Sound</b> auf "
                              "die <b>Bildschirmanzeige</b> abzustimmen.</font>")));
        col->addLayout(
            leftRow(buMidiOutCalibr = playButton(p, "buMidiOutCalibr", QT_TRANSLATE_NOOP("SoundWizardDlg", "&Start"))));
        col->addWidget(label(
            p, "label_29",
            QT_TRANSLATE_NOOP("SoundWizardDlg",
                              "<font size=4>Nach Starten <b>hören</b> Sie Töne, und Sie <b>sehen</b> einen hüpfenden "
                              "Ball, der Klaviertasten drückt.</font>")));
        QLabel* l = label(
            p, "label_30",
            QT_TRANSLATE_NOOP("SoundWizardDlg",
                              "<font size=4>Stellen Sie den &Regler so ein, dass Sie den Anschlag eines Tons <b>genau "
                              "dann</b> hören, wenn die Taste aufblinkt (d.h. der Ball aufkommt):</font>"));
        col->addWidget(l);
        QVBoxLayout* block = new QVBoxLayout;
        // Without spacing the ball's area ends directly above the picture of the keys, so that the
        // ball seems to land on them.
        block->setSpacing(0);
        QHBoxLayout* ballRow = new QHBoxLayout;
        // The stretch pushes the ball to the right. The 10 pixels after it match the 10 pixels
        // after the key picture in the row below, so both end at the same distance from the edge;
        // change the two together, or the ball lands beside the keys.
        ballRow->addStretch(1);
        wiMidiOutCalibrBall = new SoundWizardBallWidget(p);
        wiMidiOutCalibrBall->setObjectName("wiMidiOutCalibrBall");
        // A fixed width sets minimum and maximum at once, so the horizontal policy below has no
        // effect. Only the height can vary, between 60 and 130 pixels.
        wiMidiOutCalibrBall->setFixedWidth(100);
        wiMidiOutCalibrBall->setMinimumHeight(60);
        // A bounce a little higher than the keys; more would only slow the eye.
        wiMidiOutCalibrBall->setMaximumHeight(130);
        wiMidiOutCalibrBall->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        ballRow->addWidget(wiMidiOutCalibrBall);
        ballRow->addSpacing(10);
        block->addLayout(ballRow);
        QHBoxLayout* row = new QHBoxLayout;
        // No other item in this row has a stretch factor, so the slider takes all the width that
        // the latency, the gaps and the picture leave, and the picture stays at the right under
        // the ball.
        row->addWidget(slMidiOutCalibrLat = hSlider(p, "slMidiOutCalibrLat"), 4);
        row->addWidget(lbMidiOutCalibrLat = latencyLabel(p, "lbMidiOutCalibrLat"));
        row->addSpacing(15);
        // The picture without a pressed key must match the starting value -1 of
        // m_nMidiOutCalibrNote. showNote exchanges the picture only when the note changes, so a
        // different picture here would stay until the first key is hit.
        row->addWidget(lbMidiOutCalibrNote = picture(p, "lbMidiOutCalibrNote", ":/gui/images/soundWizardNoteNone.png"));
        row->addSpacing(10);
        block->addLayout(row);
        col->addLayout(block);
        l->setBuddy(slMidiOutCalibrLat);
        col->addWidget(separator(p));
        QHBoxLayout* vol = new QHBoxLayout;
        // The slider is created in the argument list, before addVolume runs, and is stored in its
        // member on the way. Stretch 0 leaves it at its preferred width, and the stretch after it
        // fills the row.
        addVolume(vol, p, QT_TRANSLATE_NOOP("SoundWizardDlg", "<font size=4>&Midi:</font>"),
                  volMidiOutCalibrVol = volumeSlider(p, "volMidiOutCalibrVol"), 0);
        vol->addStretch(1);
        col->addLayout(vol);
        col->addStretch(1);
    }

    // 10: wave-output latency.
    p = pageWaveOutCalibr =
        newPage(pWizard, "pageWaveOutCalibr", QT_TRANSLATE_NOOP("SoundWizardDlg", "8) Latenzzeit Wave-Ausgabe"), col);
    {
        // The texts first match MIDI to the screen on page 9, then wave to MIDI here, and last the
        // recording to MIDI on pages 11 and 12. Each later step relies on an earlier latency, so
        // these pages must keep their order.
        col->addWidget(
            label(p, "label_31",
                  QT_TRANSLATE_NOOP("SoundWizardDlg",
                                    "<font size=4>In diesem Schritt geht es um die <b>zeitliche Zuordnung</b> zwischen "
                                    "<b>Wave-Sound</b> und <b>Midi-Sound</b>.</font>")));
        col->addLayout(
            leftRow(buWaveOutCalibr = playButton(p, "buWaveOutCalibr", QT_TRANSLATE_NOOP("SoundWizardDlg", "&Start"))));
        col->addWidget(
            label(p, "label_32",
                  QT_TRANSLATE_NOOP("SoundWizardDlg",
                                    "<font size=4>Nach Starten hören Sie Akkorde, die je aus <b>zwei Tönen</b> "
                                    "bestehen.</font>")));
        QLabel* l = label(
            p, "label_33",
            QT_TRANSLATE_NOOP("SoundWizardDlg",
                              "<font size=4>Stellen Sie den &Regler so ein, dass Sie den Anschlag beider Töne <b>genau "
                              "zeitgleich</b> hören:</font>"));
        col->addWidget(l);
        QHBoxLayout* row = new QHBoxLayout;
        // The slider has stretch 3 and the end of the row stretch 1: of 400 pixels left beside the
        // latency, the slider gets 300 and 100 stay empty.
        row->addWidget(slWaveOutCalibrLat = hSlider(p, "slWaveOutCalibrLat"), 3);
        row->addWidget(lbWaveOutCalibrLat = latencyLabel(p, "lbWaveOutCalibrLat"));
        row->addStretch(1);
        col->addLayout(row);
        l->setBuddy(slWaveOutCalibrLat);
        col->addWidget(separator(p));
        QHBoxLayout* vol = new QHBoxLayout;
        // Both volume sliders have stretch 3 and the end of the row has 1. Of 350 free pixels each
        // slider gets 150 and 50 stay empty, so the two stay equally long whatever the width of
        // the page.
        addVolume(vol, p, QT_TRANSLATE_NOOP("SoundWizardDlg", "<font size=4>&Wave:</font>"),
                  volWaveOutCalibrWave = volumeSlider(p, "volWaveOutCalibrWave"), 3);
        vol->addSpacing(10);
        addVolume(vol, p, QT_TRANSLATE_NOOP("SoundWizardDlg", "<font size=4>&Midi:</font>"),
                  volWaveOutCalibrMidi = volumeSlider(p, "volWaveOutCalibrMidi"), 3);
        vol->addStretch(1);
        col->addLayout(vol);
        col->addStretch(1);
    }

    // 11: input latency, the recording.
    p = pageWaveInCalibr0 = newPage(pWizard, "pageWaveInCalibr0",
                                    QT_TRANSLATE_NOOP("SoundWizardDlg", "9) Latenzzeit Aufnahme (1. Schritt)"), col);
    {
        col->addWidget(label(
            p, "label_34",
            QT_TRANSLATE_NOOP("SoundWizardDlg",
                              "<font size=4>Zuletzt geht es noch um die <b>zeitliche Kalibrierung</b> der "
                              "<b>Aufnahme</b>. Dazu werden <b>Midi-Töne</b> vorgespielt und davon eine Aufnahme über "
                              "das <b>Mikrofon</b> gemacht.</font>")));
        col->addWidget(
            label(p, "label_35",
                  QT_TRANSLATE_NOOP(
                      "SoundWizardDlg",
                      "<font size=4>In diesem Schritt ist es daher - <b>ausnahmsweise</b> - wichtig, dass das "
                      "<b>Mikrofon</b> den <b>vorgespielten Sound</b> möglichst gut <b>mitbekommt</b>:</font>")));
        // The entries are marked one by one, since the loop below passes on a variable, in which
        // lupdate could not see a text. A further hint needs only another marked entry.
        const char* dashes[] = {
            QT_TRANSLATE_NOOP("SoundWizardDlg", "<font size=4>Erhöhen Sie ggf. die <b>(Midi-)Lautstärke</b>.</font>"),
            QT_TRANSLATE_NOOP(
                "SoundWizardDlg",
                "<font size=4>Wenn Sie <b>Kopfhörer</b> verwenden, halten Sie das Mikrofon direkt an die Muschel des "
                "Kopfhörers.</font>"),
            QT_TRANSLATE_NOOP(
                "SoundWizardDlg",
                "<font size=4>Wenn das <b>schwierig</b> ist, klopfen Sie die Töne möglichst exakt mit (Stift auf "
                "Tischplatte "
                "o.ä), um ein Mikrofonsignal zu erzeugen. Die Ballgrafik hilft dabei. Sie können die ersten 4 Töne "
                "auslassen, um sich auf den Rhythmus einzustellen.</font>")};
        // The dash takes the place of the number in numberedRow, so that the wrapped lines of a
        // hint are indented under its first line.
        for (const char* sz : dashes)
            col->addLayout(numberedRow(label(p, "", "<font size=4>-</font>", false), label(p, "", sz)));
        QHBoxLayout* row = new QHBoxLayout;
        row->setSpacing(20);
        QVBoxLayout* left = new QVBoxLayout;
        left->addWidget(buWaveInCalibrRec = actionButton(
                            p, "buWaveInCalibrRec", QT_TRANSLATE_NOOP("SoundWizardDlg", "&Aufnahme starten"),
                            ":/gui/icons/soundRecord.png", ":/gui/icons/soundRecordStop.png"));
        prWaveInCalibrRec = new QProgressBar(p);
        prWaveInCalibrRec->setObjectName("prWaveInCalibrRec");
        // _on_waveInCalibrRecProgr passes its number on unchanged, so the engine has to report 0
        // to 100. QProgressBar ignores a value outside its range and would keep showing the
        // previous one.
        prWaveInCalibrRec->setRange(0, 100);
        // A new progress bar has no valid value yet. Setting 0 makes it show an empty bar at the
        // start of its range and not the undefined state.
        prWaveInCalibrRec->setValue(0);
        left->addWidget(prWaveInCalibrRec);
        left->addStretch(1);
        // The column with button and bar and the stretch at the end of the row both have factor 1.
        // They share the free width equally, which places the ball with its keys between them,
        // near the middle.
        row->addLayout(left, 1);
        QVBoxLayout* right = new QVBoxLayout;
        right->setSpacing(0);
        wiWaveInCalibrBall = new SoundWizardBallWidget(p);
        wiWaveInCalibrBall->setObjectName("wiWaveInCalibrBall");
        wiWaveInCalibrBall->setFixedWidth(100);
        // The limits of 50 and 110 are lower than the 60 and 130 of page 9, which lets this page
        // with its five texts above the ball get by with less height.
        wiWaveInCalibrBall->setMinimumHeight(50);
        wiWaveInCalibrBall->setMaximumHeight(110);
        wiWaveInCalibrBall->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        right->addWidget(wiWaveInCalibrBall);
        // As on page 9, the picture has to agree with the starting value -1 of the last note, here
        // m_nWaveInCalibrNote.
        right->addWidget(lbWaveInCalibrNote = picture(p, "lbWaveInCalibrNote", ":/gui/images/soundWizardNoteNone.png"));
        row->addLayout(right);
        row->addStretch(1);
        col->addLayout(row);
        col->addWidget(separator(p));
        QHBoxLayout* vol = new QHBoxLayout;
        addVolume(vol, p, QT_TRANSLATE_NOOP("SoundWizardDlg", "<font size=4>&Midi:</font>"),
                  volWaveInCalibr0Midi = volumeSlider(p, "volWaveInCalibr0Midi"), 0);
        vol->addStretch(1);
        col->addLayout(vol);
        col->addStretch(1);
    }

    // 12: input latency, synchronising.
    p = pageWaveInCalibr1 = newPage(pWizard, "pageWaveInCalibr1",
                                    QT_TRANSLATE_NOOP("SoundWizardDlg", "10) Latenzzeit Aufnahme (2. Schritt)"), col);
    {
        // This step plays back the recording of page 11, so that page has to come first. The form
        // does not enforce this; the dialog has to control the button and the navigation.
        col->addWidget(
            label(p, "label_41",
                  QT_TRANSLATE_NOOP("SoundWizardDlg",
                                    "<font size=4>Die eben gemachte Aufnahme wird jetzt zusammen mit weiteren "
                                    "<b>Midi-Tönen</b> vorgespielt, so dass Sie <b>Akkorde</b> hören.</font>")));
        col->addLayout(leftRow(buWaveInCalibrSync =
                                   playButton(p, "buWaveInCalibrSync", QT_TRANSLATE_NOOP("SoundWizardDlg", "&Start"))));
        QLabel* l = label(
            p, "label_42",
            QT_TRANSLATE_NOOP("SoundWizardDlg",
                              "<font size=4>Stellen Sie den &Regler so ein, dass Sie den Anschlag beider Töne <b>genau "
                              "zeitgleich</b> hören:</font>"));
        col->addWidget(l);
        QHBoxLayout* row = new QHBoxLayout;
        // As with the other two latency sliders, the handler multiplies the position by 10, so the
        // range must be set in tens of milliseconds: 0 to 50 would cover 0 to 500 ms.
        row->addWidget(slWaveInCalibrLat = hSlider(p, "slWaveInCalibrLat"), 3);
        row->addWidget(lbWaveInCalibrLat = latencyLabel(p, "lbWaveInCalibrLat"));
        row->addStretch(1);
        col->addLayout(row);
        l->setBuddy(slWaveInCalibrLat);
        col->addWidget(separator(p));
        col->addWidget(label(
            p, "label_45",
            QT_TRANSLATE_NOOP("SoundWizardDlg",
                              "<font size=4>Wenn Sie <b>keine</b> Akkorde hören, wird wahrscheinlich die Aufnahme zu "
                              "leise wiedergegeben: Erhöhen Sie die <b>Wave-</b> und verringern Sie die "
                              "<b>Midi-Lautstärke</b>.</font>")));
        col->addWidget(label(
            p, "label_46",
            QT_TRANSLATE_NOOP("SoundWizardDlg",
                              "<font size=4>Wenn Sie dann immer noch keine Akkorde hören, gehen Sie einen Schritt "
                              "<b>zurück</b>, und wiederholen Sie die Aufnahme.</font>")));
        QHBoxLayout* vol = new QHBoxLayout;
        // Both volumes are offered here because the hint above asks for the wave volume to be
        // raised and the MIDI volume to be lowered when the recording is too quiet to be heard.
        addVolume(vol, p, QT_TRANSLATE_NOOP("SoundWizardDlg", "<font size=4>&Wave:</font>"),
                  volWaveInCalibr1Wave = volumeSlider(p, "volWaveInCalibr1Wave"), 3);
        vol->addSpacing(10);
        addVolume(vol, p, QT_TRANSLATE_NOOP("SoundWizardDlg", "<font size=4>&Midi:</font>"),
                  volWaveInCalibr1Midi = volumeSlider(p, "volWaveInCalibr1Midi"), 3);
        vol->addStretch(1);
        col->addLayout(vol);
        col->addStretch(1);
    }
}
