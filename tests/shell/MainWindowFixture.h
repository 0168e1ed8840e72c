#pragma once

#include "IniFile.h"
#include "MessageRecorder.h"
#include "TestProgramDir.h"
#include "frm_Main.h"

#include <QTest>
#include <memory>

// A program folder with an optional settings file, and the main window started in it.
struct TMainWindowFixture
{
    TestProgramDir dir;
    MessageRecorder messages;
    std::unique_ptr<TfrmMain> window;

    explicit TMainWindowFixture(const QByteArray& ini = {})
    {
        if (!ini.isNull())
            dir.write(QStringLiteral("Ravozuv.ini"), ini);
        start();
    }
    void start()
    {
        window.reset(TfrmRoot::Create<TfrmMain>());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Closed as the user closes it, then started again in the same folder.
    void restart()
    {
        window->close();
        window.reset();
        start();
    }
    QByteArray ini() const { return dir.read(QStringLiteral("Ravozuv.ini")); }
    QString stored(const QString& key) const
    {
        return IniReadString(dir.iniFile(), QStringLiteral("General"), key);
    }
};
