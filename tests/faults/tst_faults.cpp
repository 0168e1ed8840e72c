// The main window meeting faults of its surroundings: a settings folder that turns read-only or
// a disk that fills up, language files that vanish or turn into binary data, a damaged resource
// bundle, a service or a proxy that fails. In every case the window says what it should (or
// nothing), the user's text stays, the settings file is either the old one or the new one, and
// the program goes on: a later action works.
#include "Application.h"
#include "FakeService.h"
#include "FileSizeLimit.h"
#include "IniFile.h"
#include "MessageRecorder.h"
#include "PaneOperations.h"
#include "Params.h"
#include "TestProgramDir.h"
#include "frm_Main.h"
#include "frm_Options.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

using namespace std::chrono_literals;

// How long the window waits for a silent service here; the program waits far longer.
constexpr std::chrono::milliseconds IdleTimeout = 1000ms;

const QString UserText = QStringLiteral("Hello, world");
const QString Translated = QStringLiteral("Bonjour");
const QString Closed = QStringLiteral("Internet Connection Closed.");
const QString Failed = QStringLiteral("ERROR: Failed to parse translation results.");

QByteArray ShippedLanguage(const char* name)
{
    QFile file(QStringLiteral(RAVOZUV_LANGUAGES_DIR "/") + QLatin1String(name) +
               QStringLiteral(".lng"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the language file %s", name);
    return file.readAll();
}

QByteArray RealBundle()
{
    QFile file(QStringLiteral(RAVOZUV_BUSY_BUNDLE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the resource bundle");
    return file.readAll();
}

// Bytes that are no text: random, zero bytes included, from a fixed seed. A key line of the
// language file is buried in them, which a reader taking them for text would apply.
QByteArray BinaryData(int size)
{
    QRandomGenerator random(20240611);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    bytes[10] = '\0';
    bytes.insert(size / 2, "\n[TfrmMain]\nbtnTranslate_Caption=&Garbage\n");
    return bytes;
}

TFakeReply Translation()
{
    return TFakeReply::Json(R"({"sentences":[{"trans":"Bonjour","orig":"Hello, world"}]})");
}

// The main window in a program folder of its own, with the resource bundle, the English and
// French language files and the given settings file, translating against a fake service. The
// user has typed a text into the source pane.
struct TFaultsFixture
{
    TestProgramDir dir;
    MessageRecorder messages;
    TFakeService service;
    std::unique_ptr<TfrmMain> window;

    explicit TFaultsFixture(const QByteArray& ini, const QByteArray& serviceUrl = {})
    {
        dir.write(QStringLiteral("DovaraSys.DLL"), RealBundle());
        dir.write(QStringLiteral("Languages/English.lng"), ShippedLanguage("English"));
        dir.write(QStringLiteral("Languages/French.lng"), ShippedLanguage("French"));
        dir.write(QStringLiteral("Ravozuv.ini"), ini);
        window.reset(TfrmRoot::Create<TfrmMain>(
            nullptr, serviceUrl.isEmpty() ? service.BaseUrl() : serviceUrl, IdleTimeout));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->E1->setFocus();
        QTest::keyClicks(window->E1, UserText);
        messages.clear();
    }

    QByteArray ini() const { return dir.read(QStringLiteral("Ravozuv.ini")); }
    QStringList folder() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString sourceText() const { return GetPaneText(window->E1); }
    QString resultText() const { return GetPaneText(window->e2); }
    bool busyImageEmpty() const
    {
        return !window->ImgLoad->movie() && window->ImgLoad->pixmap().isNull();
    }

    // Clicks with the mouse; a translation the click starts has ended when it returns.
    void click(QWidget* widget) const
    {
        QTest::mouseClick(widget, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window->IsTranslating(), 60000);
    }

    // Clicks Translate with the service answering the given reply; returns the result shown.
    QString translate(const TFakeReply& reply = Translation())
    {
        service.Enqueue(reply);
        click(window->btnTranslate);
        return resultText();
    }

    // The direction button that is not checked, which a click changes and so writes.
    QRadioButton* otherDirection() const
    {
        return window->rbEngToChn->isChecked() ? window->rbChnToEng : window->rbEngToChn;
    }

    // Chooses Options in the Help menu; `handling` runs on the dialog once it is up and must
    // close it.
    void withOptions(const std::function<void(TfrmOptions*)>& handling)
    {
        QTimer::singleShot(0, window.get(), [handling] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            handling(qobject_cast<TfrmOptions*>(QApplication::activeModalWidget()));
        });
        window->miOptions->trigger();
    }
};

// Why the settings file cannot be written while it is raised.
enum class TSettingsFault
{
    ReadOnlyFolder, // the program folder loses its owner's write permission
    FullDisk,       // no file can grow: every write fails as on a full disk
};

// Raises the fault on the program folder until it is lifted, or until the end of the test.
class TSettingsFaultGuard
{
public:
    TSettingsFaultGuard(TSettingsFault fault, QString folder)
        : FFault(fault), FFolder(std::move(folder))
    {}
    ~TSettingsFaultGuard() { lift(); }
    TSettingsFaultGuard(const TSettingsFaultGuard&) = delete;
    TSettingsFaultGuard& operator=(const TSettingsFaultGuard&) = delete;

    bool raise()
    {
        if (FFault == TSettingsFault::FullDisk) {
            FFull = std::make_unique<TFileSizeLimit>(0);
            return FFull->active();
        }
        FReadOnly = QFile::setPermissions(FFolder, QFile::ReadOwner | QFile::ExeOwner |
                                                       QFile::ReadGroup | QFile::ExeGroup |
                                                       QFile::ReadOther | QFile::ExeOther);
        return FReadOnly;
    }
    void lift()
    {
        FFull.reset();
        if (FReadOnly)
            QFile::setPermissions(FFolder, QFile::permissions(FFolder) | QFile::WriteOwner);
        FReadOnly = false;
    }

private:
    TSettingsFault FFault;
    QString FFolder;
    std::unique_ptr<TFileSizeLimit> FFull;
    bool FReadOnly = false;
};

// How the user changes a setting in the rows below.
enum class TSettingsAction
{
    DirectionButton, // a direction button writes the direction at once
    OptionsDialog,   // the Options dialog writes its settings when it closes
};

} // namespace

class tst_Faults : public QObject
{
    Q_OBJECT

private slots:
    void settingsCannotBeWritten_data();
    void settingsCannotBeWritten();
    void languageFileGoesBad_data();
    void languageFileGoesBad();
    void damagedBundle_data();
    void damagedBundle();
    void serviceFails_data();
    void serviceFails();
};

void tst_Faults::settingsCannotBeWritten_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("action");
    QTest::addColumn<QByteArray>("after"); // the file once the fault is gone and a write ran
    const QByteArray afterDirection = "[General]\nDisplayLanguage=English\nDirection=0\n";
    const QByteArray afterOptions = "[General]\nDisplayLanguage=English\nTranslator=0\n"
                                    "AutoPaste=0\nAutoCopy=0\nDirection=1\n\n[Connection]\n"
                                    "NoProxy=1\nAddress=\nPort=\nUserName=\nPassword=\n";
    QTest::newRow("read-only folder, direction button")
        << int(TSettingsFault::ReadOnlyFolder) << int(TSettingsAction::DirectionButton)
        << afterDirection;
    QTest::newRow("read-only folder, Options dialog")
        << int(TSettingsFault::ReadOnlyFolder) << int(TSettingsAction::OptionsDialog)
        << afterOptions;
    QTest::newRow("full disk, direction button")
        << int(TSettingsFault::FullDisk) << int(TSettingsAction::DirectionButton) << afterDirection;
    QTest::newRow("full disk, Options dialog")
        << int(TSettingsFault::FullDisk) << int(TSettingsAction::OptionsDialog) << afterOptions;
}

void tst_Faults::settingsCannotBeWritten()
{
    QFETCH(int, fault);
    QFETCH(int, action);
    QFETCH(QByteArray, after);
    const QByteArray before = "[General]\nDisplayLanguage=English\n";
    TFaultsFixture f(before);
    const QStringList folder = f.folder();
    TSettingsFaultGuard guard(TSettingsFault(fault), f.dir.path());
    const QStringList refused{QStringLiteral("Unable to write to ") + f.dir.iniFile() +
                              QLatin1Char('.')};

    QStringList errors;  // reported while the fault was up
    QByteArray fileThen; // the settings file then
    QStringList folderThen;
    if (TSettingsAction(action) == TSettingsAction::DirectionButton) {
        QVERIFY(guard.raise());
        f.click(f.window->rbChnToEng);
        guard.lift();
        errors = f.messages.errors;
        fileThen = f.ini();
        folderThen = f.folder();
        QCOMPARE(Params.Direction, 1); // the choice stays in memory
    } else {
        bool stayedOpen = false;
        bool raised = false;
        f.withOptions([&](TfrmOptions* options) {
            if (!options)
                return;
            raised = guard.raise();
            QTest::mouseClick(options->btnOk, Qt::LeftButton);
            guard.lift();
            errors = f.messages.errors;
            fileThen = f.ini();
            folderThen = f.folder();
            stayedOpen = QApplication::activeModalWidget() == options;
            // With the fault gone the same close goes through.
            QTest::mouseClick(options->btnOk, Qt::LeftButton);
        });
        QVERIFY(raised);
        QVERIFY(stayedOpen);
        QVERIFY(!QApplication::activeModalWidget());
    }
    QCOMPARE(errors, refused);
    QCOMPARE(fileThen, before);
    QCOMPARE(folderThen, folder); // no temporary file left behind

    // The program goes on: the user's text is there, a translation works, and so does a write.
    f.messages.clear();
    QCOMPARE(f.sourceText(), UserText);
    QCOMPARE(f.translate(), Translated);
    f.click(f.otherDirection());
    QCOMPARE(f.ini(), after);
    QVERIFY(f.messages.all().isEmpty());
}

void tst_Faults::languageFileGoesBad_data()
{
    // French is in use; its file vanishes or turns into binary data, before the Options dialog
    // opens or while it is open. When the dialog closes the main window applies the language
    // again.
    QTest::addColumn<bool>("whileOpen");
    QTest::addColumn<QByteArray>("content"); // null: the file is gone
    QTest::addColumn<bool>("englishToo");    // English.lng goes the same way
    QTest::addColumn<QString>("caption");    // of the Translate button afterwards
    QTest::addColumn<QString>("fromLanguage");
    QTest::addColumn<QString>("stored"); // DisplayLanguage afterwards
    const QString french = QStringLiteral("&Traduire");
    const QString anglais = QStringLiteral("Anglais");
    // Gone before: English takes its place, and the dialog's list no longer holds French, so
    // the close stores no language at all.
    QTest::newRow("vanished before the dialog")
        << false << QByteArray() << false << QStringLiteral("&Translate")
        << QStringLiteral("English") << QString();
    QTest::newRow("every language file vanished before the dialog")
        << false << QByteArray() << true << french << anglais << QString();
    QTest::newRow("binary before the dialog")
        << false << BinaryData(3000) << false << french << anglais << QStringLiteral("French");
    QTest::newRow("vanished while the dialog is open")
        << true << QByteArray() << false << french << anglais << QStringLiteral("French");
    QTest::newRow("binary while the dialog is open")
        << true << BinaryData(3000) << false << french << anglais << QStringLiteral("French");
}

void tst_Faults::languageFileGoesBad()
{
    QFETCH(bool, whileOpen);
    QFETCH(QByteArray, content);
    QFETCH(bool, englishToo);
    QFETCH(QString, caption);
    QFETCH(QString, fromLanguage);
    QFETCH(QString, stored);
    TFaultsFixture f("[General]\nDisplayLanguage=French\n");
    QCOMPARE(f.window->btnTranslate->text(), QStringLiteral("&Traduire"));
    QCOMPARE(f.window->labFromLang->text(), QStringLiteral("Anglais"));
    const auto spoil = [&] {
        QStringList names{QStringLiteral("French")};
        if (englishToo)
            names.append(QStringLiteral("English"));
        for (const QString& name : names) {
            const QString file = QStringLiteral("Languages/") + name + QStringLiteral(".lng");
            if (content.isNull())
                QFile::remove(f.dir.file(file));
            else
                f.dir.write(file, content);
        }
    };

    if (!whileOpen)
        spoil();
    bool dialogSeen = false;
    f.withOptions([&](TfrmOptions* options) {
        if (!options)
            return;
        dialogSeen = true;
        if (whileOpen)
            spoil();
        QTest::mouseClick(options->btnOk, Qt::LeftButton);
    });
    QVERIFY(dialogSeen);
    QVERIFY(!QApplication::activeModalWidget());

    QVERIFY(f.messages.all().isEmpty());
    QCOMPARE(f.window->btnTranslate->text(), caption);
    QCOMPARE(f.window->labFromLang->text(), fromLanguage);
    QCOMPARE(f.ini(), "[General]\nDisplayLanguage=" + stored.toUtf8() +
                          "\nTranslator=0\nAutoPaste=0\nAutoCopy=0\n\n[Connection]\n"
                          "NoProxy=1\nAddress=\nPort=\nUserName=\nPassword=\n");
    QCOMPARE(f.sourceText(), UserText);
    QCOMPARE(f.translate(), Translated);
    QVERIFY(f.messages.all().isEmpty());
}

void tst_Faults::damagedBundle_data()
{
    QTest::addColumn<QByteArray>("bundle");
    const QByteArray real = RealBundle();
    QTest::newRow("random bytes") << BinaryData(real.size());
    QTest::newRow("first half") << real.left(real.size() / 2);
    QTest::newRow("all but the last byte") << real.left(real.size() - 1);
    QTest::newRow("the header alone") << real.left(24);
}

void tst_Faults::damagedBundle()
{
    QFETCH(QByteArray, bundle);
    TFaultsFixture f("[General]\nDisplayLanguage=English\n");
    const QByteArray settings = f.ini();
    SetPaneText(f.window->e2, QStringLiteral("earlier result"));
    f.dir.write(QStringLiteral("DovaraSys.DLL"), bundle);

    f.click(f.window->btnTranslate);
    QCOMPARE(f.messages.errors, QStringList{QStringLiteral("Resource BAR not found.")});
    QCOMPARE(f.resultText(), QString());
    QCOMPARE(f.service.RequestCount(), 0);
    QCOMPARE(f.sourceText(), UserText);
    QVERIFY(f.busyImageEmpty());

    // With the bundle whole again the next translation works.
    f.messages.clear();
    f.dir.write(QStringLiteral("DovaraSys.DLL"), RealBundle());
    QCOMPARE(f.translate(), Translated);
    QVERIFY(f.busyImageEmpty());
    QVERIFY(f.messages.all().isEmpty());
    QCOMPARE(f.ini(), settings);
}

namespace {
// The way to the service in the rows below.
enum class TRoute
{
    Direct,
    ProxyNotRunning, // a proxy is set, on a port where nothing listens
    Proxy,           // a proxy is set and runs; it forwards what it is not told to answer
};
} // namespace

void tst_Faults::serviceFails_data()
{
    QTest::addColumn<int>("route");
    QTest::addColumn<TFakeReply>("reply");
    QTest::addColumn<QString>("shown");
    const int direct = int(TRoute::Direct);
    QTest::newRow("silence") << direct << TFakeReply::Stall() << Failed;
    QTest::newRow("429 Too Many Requests")
        << direct << TFakeReply::WithStatus(429, "Too Many Requests", "{\"sentences\":[]}")
        << Failed;
    QTest::newRow("503 Service Unavailable")
        << direct << TFakeReply::WithStatus(503, "Service Unavailable") << Failed;
    QTest::newRow("64 MB of garbage")
        << direct << TFakeReply::Garbage(qint64(64) * 1024 * 1024) << Failed;
    QTest::newRow("dropped halfway through the body")
        << direct << TFakeReply::Truncated(R"({"sentences":[{"trans":"Bonjour","orig":"Hel)", 200)
        << Failed;
    QTest::newRow("proxy not running") << int(TRoute::ProxyNotRunning) << TFakeReply() << Failed;
    QTest::newRow("proxy closes without an answer")
        << int(TRoute::Proxy) << TFakeReply::CloseWithoutAnswer() << Closed;
}

void tst_Faults::serviceFails()
{
    QFETCH(int, route);
    QFETCH(TFakeReply, reply);
    QFETCH(QString, shown);
    std::unique_ptr<TFakeService> proxy;
    quint16 proxyPort = 0;
    if (TRoute(route) != TRoute::Direct) {
        proxy = std::make_unique<TFakeService>(TFakeMode::Proxy);
        proxyPort = proxy->Port();
        if (TRoute(route) == TRoute::ProxyNotRunning)
            proxy.reset(); // its port is free again, and nothing listens there
    }
    QByteArray ini = "[General]\nDisplayLanguage=English\nAutoCopy=1\n";
    if (TRoute(route) != TRoute::Direct)
        ini +=
            "\n[Connection]\nNoProxy=0\nAddress=127.0.0.1\nPort=" + QByteArray::number(proxyPort) +
            "\n";
    TFaultsFixture f(ini);
    f.window->CopyBuffer = QStringLiteral("before");
    f.window->LastResultText = QStringLiteral("before");
    if (TRoute(route) == TRoute::Proxy)
        proxy->Enqueue(reply);
    else if (TRoute(route) == TRoute::Direct)
        f.service.Enqueue(reply);

    f.click(f.window->btnTranslate);
    QCOMPARE(f.resultText(), shown);
    QVERIFY(f.messages.all().isEmpty());
    QVERIFY(f.busyImageEmpty());
    QCOMPARE(f.sourceText(), UserText);
    QCOMPARE(f.window->CopyBuffer, QString());
    QCOMPARE(f.window->LastResultText, QString());
    QCOMPARE(f.ini(), ini);
    if (TRoute(route) == TRoute::Direct)
        QCOMPARE(f.service.RequestCount(), 1); // no second try

    // The program goes on. Where no proxy runs, the user turns it off in the Options dialog.
    if (TRoute(route) == TRoute::ProxyNotRunning) {
        f.withOptions([](TfrmOptions* options) {
            if (!options)
                return;
            options->PageControl1->setCurrentIndex(1);
            QTest::mouseClick(options->rbNoProxy, Qt::LeftButton);
            QTest::mouseClick(options->btnOk, Qt::LeftButton);
        });
        QVERIFY(Params.NoProxy);
    }
    QCOMPARE(f.translate(), Translated);
    QCOMPARE(f.window->CopyBuffer, Translated);
    QVERIFY(f.messages.all().isEmpty());
    QCOMPARE(f.sourceText(), UserText);
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    tst_Faults test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_faults.moc"
