/*
 * Tests the components that apply a language file to a window: TsmlFormLangRes for the window's
 * controls and font, TsmlMenuLangRes for a menu's items, and TsmlMsgLangRes for message strings.
 * It also tests the helpers for auto-sized labels, controls without captions and the language
 * labels' layout. TfrmSample holds one control of each kind. A typical test writes Languages/x.lng
 * in a TestProgramDir, attaches a component and calls SetLangFileName, then checks what the user
 * sees. Keys sit in the [TfrmSample] section and are named as object name, underscore and
 * property. An inactive component only stores the file name until it is activated.
 */
#include "LanguageLayout.h"
#include "TestProgramDir.h"
#include "WidgetTexts.h"
#include "smlLangRes.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

// A window with one control of each kind the program's windows use.
class TfrmSample : public QWidget
{
    Q_OBJECT
public:
    // The base font is set in pixels (12), so a size from the file, which is in points, shows up
    // as pixel size −1.
    TfrmSample()
    {
        setObjectName(QStringLiteral("frmSample"));
        setWindowTitle(QStringLiteral("Sample"));
        QFont base(QStringLiteral("DejaVu Sans"));
        base.setPixelSize(12);
        setFont(base);
        labFrom = make<QLabel>("labFrom");
        labFrom->setText(QStringLiteral("Translate from :"));
        btnGo = make<QPushButton>("btnGo");
        btnGo->setText(QStringLiteral("&Go"));
        btnTool = make<QToolButton>("btnTool");
        btnTool->setToolTip(QStringLiteral("Open"));
        chkAuto = make<QCheckBox>("chkAuto");
        chkAuto->setText(QStringLiteral("Auto"));
        grpBox = make<QGroupBox>("grpBox");
        grpBox->setTitle(QStringLiteral("Group"));
        // The radio button is a child of the group box, not of the window. This lets
        // ignoredControls show that ignoring the box leaves its children alone.
        rbInside = new QRadioButton(QStringLiteral("Inside"), grpBox);
        rbInside->setObjectName(QStringLiteral("rbInside"));
        pages = make<QTabWidget>("pages");
        // The page's caption becomes its tab's text.
        tsFirst = new QWidget;
        tsFirst->setObjectName(QStringLiteral("tsFirst"));
        pages->addTab(tsFirst, QStringLiteral("First"));
        labOwnFont = make<QLabel>("labOwnFont");
        // A font of the label's own, in points, lets windowFont check that changes to the window's
        // font do not reach it.
        QFont own(QStringLiteral("DejaVu Serif"));
        own.setPointSize(20);
        labOwnFont->setFont(own);

        // The order of pmMenu's actions is miFirst, N1, the submenu's action, miDash, miLast.
        // Index 2 is therefore the submenu, and separators sit between the items.
        pmMenu = new QMenu(this);
        pmMenu->setObjectName(QStringLiteral("pmMenu"));
        miFirst = item(pmMenu, "miFirst", "First");
        N1 = pmMenu->addSeparator();
        N1->setObjectName(QStringLiteral("N1"));
        QMenu* sub = pmMenu->addMenu(QStringLiteral("More"));
        // The submenu's action carries the name, so its key is miMore_Caption.
        sub->menuAction()->setObjectName(QStringLiteral("miMore"));
        miInner = item(sub, "miInner", "Inner");
        miDash = item(pmMenu, "miDash", "-"); // an old-style separator
        miLast = item(pmMenu, "miLast", "Last");
    }

    template <class T> T* make(const char* name)
    {
        // Each control is a child of the window, which deletes it.
        auto* control = new T(this);
        control->setObjectName(QLatin1String(name));
        return control;
    }
    static QAction* item(QMenu* menu, const char* name, const char* text)
    {
        QAction* action = menu->addAction(QLatin1String(text));
        action->setObjectName(QLatin1String(name));
        return action;
    }

    QLabel* labFrom;
    QPushButton* btnGo;
    QToolButton* btnTool;
    QCheckBox* chkAuto;
    QGroupBox* grpBox;
    QRadioButton* rbInside;
    QTabWidget* pages;
    QWidget* tsFirst;
    QLabel* labOwnFont;
    QMenu* pmMenu;
    QAction* miFirst;
    QAction* N1;
    QAction* miInner;
    QAction* miDash;
    QAction* miLast;
};

class TestLangRes : public QObject
{
    Q_OBJECT

    // A form component set up as on the program's windows, pointed at Languages/<name>.
    static TsmlFormLangRes* formComponent(TfrmSample& window)
    {
        // The component is a child of the window and is deleted with it. Only Caption and Hint
        // keys are read, and the window's own caption is skipped. Activating it last applies any
        // file already set, or English.ini when that file is present.
        auto* component = new TsmlFormLangRes(&window);
        component->setObjectName(QStringLiteral("smlFormLangRes1"));
        component->StringProperties = {QStringLiteral("Caption"), QStringLiteral("Hint")};
        component->IgnoreFormCaption = true;
        component->SetActive(true);
        return component;
    }
    static QString file(const char* name)
    {
        // The path is relative, with "./", as the program passes it.
        return QStringLiteral("./Languages/") + QLatin1String(name);
    }

private slots:
    // Each kind of control maps Caption to what it shows: the label's and buttons' text, the
    // group's title and the page's tab text. Hint maps to the tooltip. The window's hint is
    // decoded from UTF-8.
    void captionAndHintReachWhatTheUserSees()
    {
        TestProgramDir program;
        program.write(QStringLiteral("Languages/x.lng"),
                      "[TfrmSample]\nlabFrom_Caption=Traduire depuis :\nbtnGo_Caption=&Aller\n"
                      "btnGo_Hint=Lance\nbtnTool_Hint=Ouvrir\nchkAuto_Caption=Automatique\n"
                      "grpBox_Caption=Groupe\nrbInside_Caption=Dedans\ntsFirst_Caption=Premier\n"
                      "frmSample_Hint=Fen\xC3\xAAtre\n");
        TfrmSample window;
        formComponent(window)->SetLangFileName(file("x.lng"));
        QCOMPARE(window.labFrom->text(), QStringLiteral("Traduire depuis :"));
        QCOMPARE(window.btnGo->text(), QStringLiteral("&Aller"));
        QCOMPARE(window.btnGo->toolTip(), QStringLiteral("Lance"));
        QCOMPARE(window.btnTool->toolTip(), QStringLiteral("Ouvrir"));
        QCOMPARE(window.chkAuto->text(), QStringLiteral("Automatique"));
        QCOMPARE(window.grpBox->title(), QStringLiteral("Groupe"));
        QCOMPARE(window.rbInside->text(), QStringLiteral("Dedans"));
        QCOMPARE(window.pages->tabText(0), QStringLiteral("Premier"));
        QCOMPARE(window.toolTip(), QStringLiteral("Fen\u00EAtre"));
    }

    // Brackets are stripped from the value. An empty value or a missing key leaves the designed
    // &Go.
    void valueRule_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("caption");
        QTest::newRow("blanks kept") << QByteArray("btnGo_Caption=<  OK  >") << "  OK  ";
        QTest::newRow("empty text") << QByteArray("btnGo_Caption=<>") << "";
        QTest::newRow("only an opening bracket") << QByteArray("btnGo_Caption=<OK") << "<OK";
        QTest::newRow("empty value leaves the caption") << QByteArray("btnGo_Caption=") << "&Go";
        QTest::newRow("missing key leaves the caption") << QByteArray("other=x") << "&Go";
    }
    void valueRule()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, caption);
        TestProgramDir program;
        program.write(QStringLiteral("Languages/x.lng"), "[TfrmSample]\n" + line + "\n");
        TfrmSample window;
        formComponent(window)->SetLangFileName(file("x.lng"));
        QCOMPARE(window.btnGo->text(), caption);
    }

    // Window keys use the object name frmSample, not the section name.
    void windowFont_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("pointSize");
        // A pixel size of 12 and a point size of −1 mean the font is unchanged.
        QTest::newRow("size 0 and charset -1 leave the font")
            << QByteArray("frmSample_FontSize=0\nfrmSample_FontCharset=-1") << "DejaVu Sans" << 12
            << -1;
        QTest::newRow("sizes that are no number leave the font")
            << QByteArray("frmSample_FontSize=large\nfrmSample_FontCharset=x") << "DejaVu Sans"
            << 12 << -1;
        QTest::newRow("named font in brackets")
            << QByteArray("frmSample_FontName=<Tahoma>") << "Tahoma" << 12 << -1;
        QTest::newRow("empty name in brackets leaves the font")
            << QByteArray("frmSample_FontName=<>") << "DejaVu Sans" << 12 << -1;
        // A numeric size is taken as points, so the pixel size becomes −1.
        QTest::newRow("size in points")
            << QByteArray("frmSample_FontSize=14") << "DejaVu Sans" << -1 << 14;
        // frmOther's keys are never read for this window.
        QTest::newRow("other window's keys")
            << QByteArray("frmOther_FontName=Tahoma") << "DejaVu Sans" << 12 << -1;
    }
    void windowFont()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(int, pointSize);
        TestProgramDir program;
        program.write(QStringLiteral("Languages/x.lng"), "[TfrmSample]\n" + lines + "\n");
        TfrmSample window;
        formComponent(window)->SetLangFileName(file("x.lng"));
        QCOMPARE(window.font().family(), family);
        QCOMPARE(window.font().pixelSize(), pixelSize);
        QCOMPARE(window.font().pointSize(), pointSize);
        // Controls that take the window's font follow it; one with a font of its own keeps it.
        QCOMPARE(window.btnGo->font().family(), family);
        QCOMPARE(window.labOwnFont->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(window.labOwnFont->font().pointSize(), 20);
    }

    // With IgnoreFormCaption set, frmSample_Caption is neither applied nor listed in KeysRead.
    void windowTitleIsNeverRead()
    {
        TestProgramDir program;
        program.write(QStringLiteral("Languages/x.lng"),
                      "[TfrmSample]\nfrmSample_Caption=Changed\n");
        TfrmSample window;
        TsmlFormLangRes* component = formComponent(window);
        component->SetLangFileName(file("x.lng"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Sample"));
        QVERIFY(!component->KeysRead().contains(QStringLiteral("frmSample_Caption")));
    }

    // Ignoring a control skips both its caption and its hint.
    void ignoredControls()
    {
        TestProgramDir program;
        program.write(
            QStringLiteral("Languages/x.lng"),
            "[TfrmSample]\nlabFrom_Caption=Changed\nlabFrom_Hint=Changed\n"
            "grpBox_Caption=Changed\nrbInside_Caption=Inner changed\nbtnGo_Caption=Go!\n");
        TfrmSample window;
        TsmlFormLangRes* component = formComponent(window);
        component->IgnoreControls = {QStringLiteral("labFrom"), QStringLiteral("grpBox"),
                                     QStringLiteral("btngo")}; // names match exactly
        component->SetLangFileName(file("x.lng"));
        QCOMPARE(window.labFrom->text(), QStringLiteral("Translate from :"));
        QCOMPARE(window.labFrom->toolTip(), QString());
        QCOMPARE(window.grpBox->title(), QStringLiteral("Group"));
        QCOMPARE(window.rbInside->text(), QStringLiteral("Inner changed")); // only the box itself
        QCOMPARE(window.btnGo->text(), QStringLiteral("Go!"));
    }

    // KeysRead already works before activation. It lists keys depth first, with the submenu's own
    // key before its items, and leaves out N1 and the "-" item.
    void menuItemsDepthFirstWithoutSeparators()
    {
        TestProgramDir program;
        program.write(
            QStringLiteral("Languages/x.lng"),
            "[TfrmSample]\nmiFirst_Caption=Premier\nN1_Caption=Oops\nmiMore_Caption=Plus\n"
            "miInner_Caption=Dedans\nmiDash_Caption=Oops\nmiLast_Caption=Dernier\n");
        TfrmSample window;
        auto* menu = new TsmlMenuLangRes(&window);
        menu->Menu = window.pmMenu;
        QCOMPARE(
            menu->KeysRead(),
            (QStringList{QStringLiteral("miFirst_Caption"), QStringLiteral("miMore_Caption"),
                         QStringLiteral("miInner_Caption"), QStringLiteral("miLast_Caption")}));
        // Menu must be assigned before activation for anything to be applied.
        menu->SetActive(true);
        menu->SetLangFileName(file("x.lng"));
        QCOMPARE(window.miFirst->text(), QStringLiteral("Premier"));
        QCOMPARE(window.pmMenu->actions().at(2)->text(), QStringLiteral("Plus"));
        QCOMPARE(window.miInner->text(), QStringLiteral("Dedans"));
        QCOMPARE(window.miLast->text(), QStringLiteral("Dernier"));
        // The file has keys for both separators, but neither changes.
        QCOMPARE(window.N1->text(), QString());
        QCOMPARE(window.miDash->text(), QStringLiteral("-"));

        // The form component leaves menus alone.
        TsmlFormLangRes* form = formComponent(window);
        // Only the menu component handles menu items. The form component reads no key of theirs.
        for (const QString& key : form->KeysRead())
            QVERIFY2(!key.startsWith(QLatin1String("mi")) && !key.startsWith(QLatin1String("pm")),
                     qPrintable(key));
    }

    // The key matches in any case. The line splits at its first =, so strMixed gives "a=b". The
    // first of two strEnglish lines wins. An unknown or empty key gives an empty string.
    void lookupMessage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("exact") << "strEnglish"
                               << "English";
        QTest::newRow("capitals") << "STRENGLISH"
                                  << "English";
        QTest::newRow("text with =") << "strMixed"
                                     << "a=b";
        QTest::newRow("not in the list") << "strGerman"
                                         << "";
        QTest::newRow("empty key") << ""
                                   << "";
    }
    void lookupMessage()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QWidget window;
        // Declared after window, it is destroyed first, before the parent could try to delete a
        // stack object.
        TsmlMsgLangRes messages(&window);
        messages.MsgList = {QStringLiteral("strEnglish=English"),
                            QStringLiteral("strFrench=French"), QStringLiteral("strMixed=a=b"),
                            QStringLiteral("strEnglish=Second")};
        QCOMPARE(messages.LookupMessage(key), text);
    }

    // A window that lives on keeps what one file set when a later file lacks the key.
    void textsStayWhereAFilePutThem()
    {
        TestProgramDir program;
        program.write(
            QStringLiteral("Languages/French.lng"),
            "[TfrmSample]\nbtnGo_Caption=&Aller\nstrEnglish=Anglais\nmiFirst_Caption=Premier\n");
        program.write(QStringLiteral("Languages/Other.lng"),
                      "[TfrmSample]\nchkAuto_Caption=Auto!\nstrFrench=Fran\xC3\xA7"
                      "ais\n");
        TfrmSample window;
        TsmlFormLangRes* form = formComponent(window);
        auto* messages = new TsmlMsgLangRes(&window);
        messages->MsgList = {QStringLiteral("strEnglish=English"),
                             QStringLiteral("strFrench=French")};
        messages->SetActive(true);
        auto* menu = new TsmlMenuLangRes(&window);
        menu->Menu = window.pmMenu;
        menu->SetActive(true);

        // Other.lng lacks btnGo_Caption, strEnglish and miFirst_Caption, so the French texts stay.
        // Its own two keys still apply. Message strings are read from the window's section, as
        // plain keys.
        for (TsmlLangRes* component : std::initializer_list<TsmlLangRes*>{form, messages, menu})
            component->SetLangFileName(file("French.lng"));
        for (TsmlLangRes* component : std::initializer_list<TsmlLangRes*>{form, messages, menu})
            component->SetLangFileName(file("Other.lng"));
        QCOMPARE(window.btnGo->text(), QStringLiteral("&Aller"));
        QCOMPARE(window.chkAuto->text(), QStringLiteral("Auto!"));
        QCOMPARE(window.miFirst->text(), QStringLiteral("Premier"));
        QCOMPARE(messages->LookupMessage(QStringLiteral("strEnglish")), QStringLiteral("Anglais"));
        QCOMPARE(messages->LookupMessage(QStringLiteral("strFrench")),
                 QStringLiteral("Fran\u00E7ais"));
        // An absent file changes nothing either.
        form->SetLangFileName(file("Absent.lng"));
        QCOMPARE(window.btnGo->text(), QStringLiteral("&Aller"));
    }

    // Setting the same name again re-reads the file, so the edited caption shows.
    void fileIsReadAnewEachTime()
    {
        TestProgramDir program;
        program.write(QStringLiteral("Languages/x.lng"), "[TfrmSample]\nbtnGo_Caption=One\n");
        TfrmSample window;
        TsmlFormLangRes* form = formComponent(window);
        form->SetLangFileName(file("x.lng"));
        program.write(QStringLiteral("Languages/x.lng"), "[TfrmSample]\nbtnGo_Caption=Two\n");
        form->SetLangFileName(file("x.lng"));
        QCOMPARE(window.btnGo->text(), QStringLiteral("Two"));
    }

    // While inactive, the component only stores the name. Activation then applies it.
    void inactiveComponentWaits()
    {
        TestProgramDir program;
        program.write(QStringLiteral("Languages/x.lng"), "[TfrmSample]\nbtnGo_Caption=Now\n");
        TfrmSample window;
        // Declared after window for the same destruction order as in lookupMessage.
        TsmlFormLangRes form(&window);
        form.SetLangFileName(QStringLiteral(".\\Languages\\x.lng")); // either separator
        QCOMPARE(window.btnGo->text(), QStringLiteral("&Go"));
        form.SetActive(true);
        QCOMPARE(window.btnGo->text(), QStringLiteral("Now"));
    }

    // With no SetLangFileName call, the file name is English.ini, and activation applies it.
    void designTimeFileAppliedWhenPresent()
    {
        TestProgramDir program;
        program.write(QStringLiteral("English.ini"), "[TfrmSample]\nbtnGo_Caption=Design\n");
        TfrmSample window;
        TsmlFormLangRes* form = formComponent(window);
        QCOMPARE(form->LangFileName(), QStringLiteral("English.ini"));
        QCOMPARE(window.btnGo->text(), QStringLiteral("Design"));

        // No English.ini is written here, so the caption stays as designed.
        TestProgramDir without;
        TfrmSample other;
        formComponent(other);
        QCOMPARE(other.btnGo->text(), QStringLiteral("&Go"));
    }

    // The label starts at x 100 with width 40, so its right edge is 139. Being right-aligned and
    // auto-sized, it grows leftward to its size hint while that edge stays put.
    void autoSizedLabels()
    {
        TestProgramDir program;
        program.write(QStringLiteral("Languages/x.lng"),
                      "[TfrmSample]\nlabFrom_Caption=A much longer caption than before :\n");
        TfrmSample window;
        window.labFrom->setGeometry(100, 10, 40, 14);
        window.labFrom->setAlignment(Qt::AlignRight);
        SetLabelAutoSize(window.labFrom, true);
        formComponent(window)->SetLangFileName(file("x.lng"));
        QCOMPARE(window.labFrom->width(), window.labFrom->sizeHint().width());
        QVERIFY(window.labFrom->width() > 40);
        QCOMPARE(window.labFrom->geometry().right(), 139); // the right edge stays
    }

    // A control marked as having no caption does not read its Caption key, but its hint still
    // applies.
    void imagesHaveNoCaption()
    {
        TestProgramDir program;
        program.write(QStringLiteral("Languages/x.lng"),
                      "[TfrmSample]\nlabOwnFont_Caption=text\nlabOwnFont_Hint=Busy\n");
        TfrmSample window;
        MarkWithoutCaption(window.labOwnFont);
        TsmlFormLangRes* form = formComponent(window);
        QVERIFY(!form->KeysRead().contains(QStringLiteral("labOwnFont_Caption")));
        form->SetLangFileName(file("x.lng"));
        QCOMPARE(window.labOwnFont->text(), QString());
        QCOMPARE(window.labOwnFont->toolTip(), QStringLiteral("Busy"));
    }

    // labFrom's right edge is at 105 (9 + 97 − 1) and labFromLang moves to 110. labTo's right edge
    // is at 101 and labToLang moves to 106. Each language label therefore starts 5 px past its
    // caption, and the vertical positions stay.
    void layoutLanguageLabels()
    {
        QWidget window;
        QLabel labFrom(&window), labFromLang(&window), labTo(&window), labToLang(&window),
            imgLoad(&window);
        labFrom.setGeometry(9, 17, 97, 14);
        labFromLang.setGeometry(0, 17, 43, 14);
        labTo.setGeometry(9, 223, 93, 14);
        labToLang.setGeometry(0, 223, 40, 14);
        imgLoad.setGeometry(0, 223, 16, 13);
        LayoutLanguageLabels(&labFrom, &labFromLang, &labTo, &labToLang, &imgLoad);
        QCOMPARE(labFromLang.pos(), QPoint(110, 17));
        QCOMPARE(labToLang.pos(), QPoint(106, 223));
        QCOMPARE(imgLoad.pos(), QPoint(166, 223));
    }
};

QTEST_MAIN(TestLangRes)
#include "tst_langres.moc"
