/*
 * Tests the About dialog's fixed layout and texts, which entries of a language file it takes, and
 * which keys close it. Each test first constructs a TestProgramDir, under which the settings and
 * language files are written. The global CurrentLangFile is the one state shared between tests: a
 * test sets it, and cleanup clears it afterwards. closesByKeys acts through a zero-delay timer,
 * because ShowAboutDialog blocks in its modal loop until the dialog closes.
 */
#include "CurrentLanguage.h"
#include "DialogRunners.h"
#include "IniFile.h"
#include "Params.h"
#include "Publisher.h"
#include "TestProgramDir.h"
#include "frm_About.h"
#include "smlLangRes.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after every test function, so a language file made active by one test does
    // not reach dialogs created by the next.
    void cleanup() { CurrentLangFile.clear(); }

    void layoutAndTexts()
    {
        TestProgramDir program;
        std::unique_ptr<TfrmAbout> dialog(TfrmRoot::Create<TfrmAbout>());
        TfrmAbout& d = *dialog;
        QCOMPARE(d.windowTitle(), QStringLiteral("About"));
        QCOMPARE(d.size(), QSize(362, 190));
        // Equal minimum and maximum sizes keep the dialog at its designed 362 x 190.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QCOMPARE(d.btnOk->geometry(), QRect(146, 164, 75, 25));
        QCOMPARE(d.btnOk->text(), QStringLiteral("OK"));
        QCOMPARE(d.GroupBox1->geometry(), QRect(8, 8, 352, 145));
        QCOMPARE(d.GroupBox1->title(), QString());
        // As designed, or, where the stand-in font runs wider, grown around the same centre.
        const QRect design[] = {{7, 25, 336, 21}, {11, 64, 332, 14}, {11, 116, 332, 14}};
        // The index moves with the loop, so the label order must match the rows of design.
        int i = 0;
        for (QLabel* label : {d.labProduct, d.labVer, d.labCopy}) {
            const QRect bounds = label->geometry();
            const QRect planned = design[i++];
            QCOMPARE(bounds.top(), planned.top());
            QCOMPARE(bounds.height(), planned.height());
            // A label may only grow, and by at least its text's size hint, capped at the group
            // box's width less 4. Its centre may drift at most 8 px: the third row's centre x is
            // (11 + 342) / 2 = 176, so a 348 px label starting at 3 still passes.
            QVERIFY(bounds.width() >= planned.width());
            QVERIFY(bounds.width() >= qMin(label->sizeHint().width(), d.GroupBox1->width() - 4));
            QVERIFY(qAbs(bounds.center().x() - planned.center().x()) <= 8);
            // right() is left + width − 1, so a label that ends exactly at the group box's edge
            // still passes.
            QVERIFY(bounds.left() >= 0 && bounds.right() < d.GroupBox1->width());
        }
        for (QLabel* label : {d.labProduct, d.labVer, d.labCopy}) {
            QCOMPARE(label->parentWidget(), d.GroupBox1);
            QCOMPARE(label->alignment(), Qt::AlignCenter);
        }
        QCOMPARE(d.labProduct->text(), QStringLiteral("FREE Ravozuv"));
        QCOMPARE(d.labVer->text(), QStringLiteral("Ver 1.3.0"));
        // The notice names the licence on one line that fits the label as designed.
        QCOMPARE(d.labCopy->text(),
                 QStringLiteral("Copyright (C) 2026 Ravozuv Software. GPLv3 or later."));
        // The notice shown and Publisher::Notice must change together.
        QCOMPARE(d.labCopy->text(), Publisher::Notice);
        QVERIFY(!d.labCopy->wordWrap());
        // A hint no wider than 332 px and shorter than two line spacings means the notice stays on
        // one line.
        QVERIFY(d.labCopy->sizeHint().width() <= design[2].width());
        QVERIFY(d.labCopy->sizeHint().height() < 2 * d.labCopy->fontMetrics().lineSpacing());
        QVERIFY(d.labProduct->font().bold());
        QCOMPARE(d.labProduct->font().pointSize(), 12);
        QCOMPARE(d.labVer->font().pointSize(), 9);
        QVERIFY(!d.labCopy->font().bold());
        // This compares pixel sizes, which are both −1 when both fonts are set in points.
        QCOMPARE(d.labCopy->font().pixelSize(), d.font().pixelSize());
    }

    // The file has keys for every control, but only the button's caption and hint, the group title
    // and the window's hint take effect.
    void languageFileReachesOnlyButtonGroupAndHint()
    {
        TestProgramDir program;
        program.write(QStringLiteral("Languages/French.lng"),
                      "[TfrmAbout]\nlabProduct_Caption=X\nlabVer_Caption=Y\nlabCopy_Caption=Z\n"
                      "labProduct_Hint=H\nbtnOk_Caption=&Fermer\nbtnOk_Hint=Ferme\n"
                      "GroupBox1_Caption=Info\nfrmAbout_Caption=Titre\nfrmAbout_Hint=Aide\n"
                      "frmAbout_FontSize=0\n");
        // The dialog follows the active file, not the stored setting.
        IniWriteString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage,
                       QStringLiteral("English"));
        // The path is set directly, while the stored setting says English, so the assertions show
        // which one the dialog follows.
        CurrentLangFile = QStringLiteral("./Languages/French.lng");
        std::unique_ptr<TfrmAbout> dialog(TfrmRoot::Create<TfrmAbout>());
        TfrmAbout& d = *dialog;
        QCOMPARE(d.labProduct->text(), QStringLiteral("FREE Ravozuv"));
        QCOMPARE(d.labVer->text(), QStringLiteral("Ver 1.3.0"));
        QCOMPARE(d.labCopy->text(), Publisher::Notice);
        // labProduct_Hint=H is not applied either.
        QCOMPARE(d.labProduct->toolTip(), QString());
        QCOMPARE(d.btnOk->text(), QStringLiteral("&Fermer"));
        QCOMPARE(d.btnOk->toolTip(), QStringLiteral("Ferme"));
        QCOMPARE(d.GroupBox1->title(), QStringLiteral("Info"));
        // frmAbout_Caption=Titre is ignored, so the title stays as designed.
        QCOMPARE(d.windowTitle(), QStringLiteral("About"));
        QCOMPARE(d.toolTip(), QStringLiteral("Aide"));
        QCOMPARE(CurrentLangFile, QStringLiteral("./Languages/French.lng")); // not re-resolved
        // The label captions are not even read, not merely overwritten later. Entries carry their
        // section name and a slash before the key.
        const QStringList keys = LanguageKeysRead(&d);
        for (const char* key : {"labProduct_Caption", "labVer_Caption", "labCopy_Caption"})
            QVERIFY(!keys.contains(QStringLiteral("TfrmAbout/") + QLatin1String(key)));
    }

    void closesByKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space on OK") << int(Qt::Key_Space);
    }
    void closesByKeys()
    {
        QFETCH(int, key);
        TestProgramDir program;
        QString focused;
        bool closedByKey = false;
        // The timer fires inside ShowAboutDialog's modal loop. Capturing by reference holds
        // because ShowAboutDialog does not return before the dialog closes.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (!QTest::qWaitForWindowActive(modal))
                qWarning("About box not active");
            // This records which control has focus when the dialog opens.
            focused =
                QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            // The key goes to the focused control, or to the dialog itself when none has focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal,
                            Qt::Key(key));
            closedByKey = !modal->isVisible();
            // Closing here lets ShowAboutDialog return, so a key that fails to close the dialog
            // shows up as a failed check on closedByKey.
            if (!closedByKey)
                modal->close();
        });
        ShowAboutDialog();
        QCOMPARE(focused, QStringLiteral("btnOk"));
        QVERIFY(closedByKey);
    }

    // Escape normally rejects a QDialog, but here it must give Accepted, even when pressed on the
    // OK button.
    void escapeGivesTheResultOk()
    {
        TestProgramDir program;
        std::unique_ptr<TfrmAbout> dialog(TfrmRoot::Create<TfrmAbout>());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QTest::keyClick(dialog->btnOk, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
