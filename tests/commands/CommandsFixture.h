#pragma once

#include "FakeService.h"
#include "MessageRecorder.h"
#include "PaneOperations.h"
#include "TestProgramDir.h"
#include "frm_Main.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

// The main window in a program folder of its own, translating against a fake service.
struct TCommandsFixture
{
    TestProgramDir dir;
    MessageRecorder messages;
    TFakeService service;
    std::unique_ptr<TfrmMain> window;

    explicit TCommandsFixture(const QByteArray& ini = {}, bool withBundle = true)
    {
        if (withBundle)
            QFile::copy(QStringLiteral(RAVOZUV_BUSY_BUNDLE),
                        dir.file(QStringLiteral("DovaraSys.DLL")));
        if (!ini.isEmpty())
            dir.write(QStringLiteral("Ravozuv.ini"), ini);
        window.reset(TfrmRoot::Create<TfrmMain>(nullptr, service.BaseUrl()));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        messages.clear();
    }

    THtmlPane* source() const { return window->E1; }
    THtmlPane* result() const { return window->e2; }

    // Types into a pane with real key events; "\n" is the Enter key.
    void type(THtmlPane* pane, const QString& text) const
    {
        pane->setFocus();
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(pane, Qt::Key_Return);
            for (QChar c : lines[i]) {
                if (c.unicode() < 128)
                    QTest::keyClick(pane, char(c.unicode()));
                else // what a keyboard layout with that letter sends
                    QTest::sendKeyEvent(QTest::Click, pane, Qt::Key_unknown, QString(c),
                                        Qt::NoModifier);
            }
        }
    }

    // Clicks with the mouse; a translation the click starts has ended when it returns.
    void click(QWidget* button) const
    {
        QTest::mouseClick(button, Qt::LeftButton);
        waitForTranslation();
    }

    // Lets the event loop run until no translation is under way (or the window is gone).
    void waitForTranslation() const
    {
        QTRY_VERIFY_WITH_TIMEOUT(!window || !window->IsTranslating(), 60000);
    }

    // Shows the window in a shipped language ("French"), as Options does once it is chosen.
    void useShippedLanguage(const QString& language)
    {
        QFile shipped(QStringLiteral(RAVOZUV_LANGUAGES_SOURCE_DIR "/") + language +
                      QStringLiteral(".lng"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        dir.write(QStringLiteral("Languages/") + language + QStringLiteral(".lng"),
                  shipped.readAll());
        dir.write(QStringLiteral("Ravozuv.ini"),
                  "[General]\nDisplayLanguage=" + language.toLatin1() + "\n");
        window->ResolveLanguageFile();
        window->ApplyLanguage();
    }

    QByteArray requestLine(int index) const
    {
        const QByteArray request = service.Requests().value(index);
        return request.left(request.indexOf("\r\n"));
    }
};

// Paragraphs of one sentence said `repeats` times, one a line, numbered so their order shows.
inline QString Paragraphs(int count, int repeats = 25)
{
    QStringList paragraphs;
    for (int p = 0; p < count; ++p)
        paragraphs.append(QStringLiteral("Paragraph %1 tells a short story. ")
                              .arg(p)
                              .repeated(repeats)
                              .trimmed());
    return paragraphs.join(QLatin1Char('\n'));
}

// A service answer with the given translated pieces, as JSON.
inline QByteArray Sentences(const QStringList& pieces)
{
    QByteArray json = "{\"sentences\":[";
    for (const QString& piece : pieces) {
        if (!json.endsWith('['))
            json += ',';
        json += "{\"trans\":\"" + piece.toUtf8() + "\",\"orig\":\"x\"}";
    }
    return json + "],\"src\":\"en\"}";
}
