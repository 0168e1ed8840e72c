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

    void click(QWidget* button) const { QTest::mouseClick(button, Qt::LeftButton); }

    QByteArray requestLine(int index) const
    {
        const QByteArray request = service.Requests().value(index);
        return request.left(request.indexOf("\r\n"));
    }
};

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
