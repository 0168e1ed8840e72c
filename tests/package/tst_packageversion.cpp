#include "TestProgramDir.h"
#include "frm_About.h"

#include <QLabel>
#include <QTest>
#include <memory>

// The package is named after the version the About box shows, so a new version changes both.
class TestPackageVersion : public QObject
{
    Q_OBJECT

private slots:
    void aboutBoxShowsThePackageVersion()
    {
        TestProgramDir program;
        std::unique_ptr<TfrmAbout> dialog(TfrmRoot::Create<TfrmAbout>());
        QCOMPARE(dialog->labVer->text(),
                 QStringLiteral("Ver ") + QLatin1String(RAVOZUV_PACKAGE_VERSION));
    }
};

QTEST_MAIN(TestPackageVersion)
#include "tst_packageversion.moc"
