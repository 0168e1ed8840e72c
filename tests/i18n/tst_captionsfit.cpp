// Every caption of the shipped language files fits its control: measured with the control's
// own font, in the platform's look and in the shipped skin, against the room the control's
// designed size leaves for text.

#include "CurrentLanguage.h"
#include "IniFile.h"
#include "Params.h"
#include "Skin.h"
#include "TestProgramDir.h"
#include "WidgetTexts.h"
#include "frm_About.h"
#include "frm_Main.h"
#include "frm_Options.h"
#include "smlLangRes.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

const QString LanguagesDir = QStringLiteral(RAVOZUV_LANGUAGES_SOURCE_DIR);
const QString SkinFile = QStringLiteral(RAVOZUV_SKIN_FILE);

int TextWidth(const QWidget* control, const QString& text)
{
    return control->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

// Where a push button draws its caption: inside its frame and padding, beside its icon.
int TextRoom(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = QStyleOptionButton::None;
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    int room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    if (!button->icon().isNull())
        room -= button->iconSize().width() + 4; // the icon and its gap to the text
    return room;
}

// Where a check box or radio button draws its caption: beside its indicator.
int TextRoom(const QAbstractButton* button, QStyle::SubElement contents)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(contents, &option, button).width();
}

// A group box's title lies inside the box, clear of its right edge.
QString GroupTitleMisfit(const QGroupBox* group)
{
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.textAlignment = group->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    const int need = TextWidth(group, group->title());
    if (label.left() < 0 || label.left() + need > group->width() - 2)
        return QStringLiteral("title %1 px wide at %2 of %3")
            .arg(need)
            .arg(label.left())
            .arg(group->width());
    return {};
}

// A label sizes itself to its caption: it must stay inside its parent and clear of the other
// controls there.
QString PlaceMisfit(const QWidget* control)
{
    const QRect place = control->geometry();
    if (place.left() < 0 || place.right() >= control->parentWidget()->width())
        return QStringLiteral("%1 px wide at %2 leaves its parent")
            .arg(place.width())
            .arg(place.left());
    for (const QWidget* other :
         control->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != control && !other->isHidden() && other->geometry().intersects(place))
            return QStringLiteral("%1 px wide at %2 runs into %3")
                .arg(place.width())
                .arg(place.left())
                .arg(other->objectName());
    return {};
}

// Why the control's caption does not fit it; empty when it does.
QString Misfit(QWidget* control)
{
    const QString caption = TextPropertyValue(control, QStringLiteral("Caption"));
    if (caption.isEmpty())
        return {};
    const int need = TextWidth(control, caption);
    auto tooWide = [need](int room) {
        return need > room ? QStringLiteral("needs %1 px, has %2").arg(need).arg(room) : QString();
    };
    if (auto* label = qobject_cast<QLabel*>(control); label && label->wordWrap()) {
        // A wrapping label has room for as many lines as its height holds.
        const QRect room = label->contentsRect();
        const int height = label->fontMetrics()
                               .boundingRect(QRect(0, 0, room.width(), 10000),
                                             Qt::TextWordWrap | Qt::TextShowMnemonic, caption)
                               .height();
        return height > room.height()
                   ? QStringLiteral("needs %1 px high, has %2").arg(height).arg(room.height())
                   : QString();
    }
    if (auto* label = qobject_cast<QLabel*>(control))
        return IsLabelAutoSize(label) ? PlaceMisfit(label) : tooWide(label->contentsRect().width());
    if (auto* button = qobject_cast<QPushButton*>(control))
        return tooWide(TextRoom(button));
    if (auto* check = qobject_cast<QCheckBox*>(control))
        return tooWide(TextRoom(check, QStyle::SE_CheckBoxContents));
    if (auto* radio = qobject_cast<QRadioButton*>(control))
        return tooWide(TextRoom(radio, QStyle::SE_RadioButtonContents));
    if (auto* group = qobject_cast<QGroupBox*>(control))
        return GroupTitleMisfit(group);
    if (auto* tabs = qobject_cast<QTabWidget*>(
            control->parentWidget() ? control->parentWidget()->parentWidget() : nullptr)) {
        const int tabsNeed = tabs->tabBar()->sizeHint().width();
        return tabsNeed > tabs->width()
                   ? QStringLiteral("tabs need %1 px, have %2").arg(tabsNeed).arg(tabs->width())
                   : QString();
    }
    return QStringLiteral("no measure for a %1")
        .arg(QLatin1String(control->metaObject()->className()));
}

// The captions the window takes from its language file that do not fit, as "name: why".
QStringList Misfits(QWidget* window)
{
    QStringList misfits;
    for (const QString& entry : LanguageKeysRead(window)) {
        const QString key = entry.section(QLatin1Char('/'), 1);
        if (!key.endsWith(QLatin1String("_Caption")))
            continue;
        auto* control = window->findChild<QWidget*>(key.section(QLatin1Char('_'), 0, 0));
        if (!control || control == window)
            continue; // menu entries size their menu; window titles are not read
        if (control->isHidden())
            continue; // shown in another state of the window, and measured there
        const QString why = Misfit(control);
        if (!why.isEmpty())
            misfits.append(control->objectName() + QStringLiteral(": \"") +
                           TextPropertyValue(control, QStringLiteral("Caption")) +
                           QStringLiteral("\" ") + why);
    }
    return misfits;
}

} // namespace

class TestCaptionsFit : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        qApp->setStyleSheet(QString());
        CurrentLangFile.clear();
    }

    void shippedCaptionsFit_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("skin");
        for (const char* language : {"English", "French", "Chinese-Simp", "Chinese-Trad"}) {
            QTest::addRow("%s, platform look", language) << QString::fromLatin1(language) << false;
            QTest::addRow("%s, skin", language) << QString::fromLatin1(language) << true;
        }
    }
    void shippedCaptionsFit()
    {
        QFETCH(QString, language);
        QFETCH(bool, skin);
        QFile shipped(LanguagesDir + QLatin1Char('/') + language + QStringLiteral(".lng"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        TestProgramDir program;
        program.write(QStringLiteral("Languages/") + language + QStringLiteral(".lng"),
                      shipped.readAll());
        IniWriteString(IniFileName, IniKeys::General, IniKeys::DisplayLanguage, language);
        if (skin)
            QVERIFY(SkinH_AttachEx(SkinFile, QString()));

        std::unique_ptr<TfrmMain> main(TfrmRoot::Create<TfrmMain>());
        main->show();
        std::unique_ptr<TfrmOptions> options(TfrmRoot::Create<TfrmOptions>());
        options->show();
        std::unique_ptr<TfrmAbout> about(TfrmRoot::Create<TfrmAbout>());
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about.get()));

        // The Service page shows the fields of the chosen service only, in one place: each
        // service in turn, the server's address one that brings up the warning line.
        options->edtServerAddress->setText(QStringLiteral("http://translate.example.org"));
        QStringList misfits = Misfits(about.get());
        for (QRadioButton* service :
             {options->rbGoogleClassic, options->rbGoogleWeb, options->rbDeepL,
              options->rbLibreTranslate, options->rbModelServer}) {
            service->setChecked(true);
            misfits += Misfits(options.get());
        }
        // Both directions: each language name stands once after each caption, with the busy
        // image beside the target's.
        for (QRadioButton* direction : {main->rbChnToEng, main->rbEngToChn}) {
            direction->setChecked(true);
            misfits += Misfits(main.get());
            const QString image = PlaceMisfit(main->ImgLoad);
            if (!image.isEmpty())
                misfits.append(QStringLiteral("ImgLoad: ") + image);
        }
        misfits.removeDuplicates();
        QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QStringLiteral("\n"))));
    }

    // The measure finds a caption that does not fit: the one that was clipped on the Default
    // button under the skin.
    void tooLongCaptionIsFound()
    {
        TestProgramDir program;
        QVERIFY(SkinH_AttachEx(SkinFile, QString()));
        std::unique_ptr<TfrmOptions> options(TfrmRoot::Create<TfrmOptions>());
        options->show();
        QVERIFY(QTest::qWaitForWindowExposed(options.get()));
        QVERIFY(Misfit(options->btnDefault).isEmpty());
        options->btnDefault->setText(QStringLiteral("Valeurs par d\u00E9faut"));
        QVERIFY(!Misfit(options->btnDefault).isEmpty());
        options->labLang->setText(
            QStringLiteral("Veuillez choisir ici la langue de l'interface du programme :"));
        AutoSizeLabel(options->labLang);
        QVERIFY(!PlaceMisfit(options->labLang).isEmpty()); // runs into the list
    }
};

QTEST_MAIN(TestCaptionsFit)
#include "tst_captionsfit.moc"
