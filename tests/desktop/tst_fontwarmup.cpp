// The fonts made ready on a second thread at start: whichever way the program ends, the thread
// ends with it, and the fonts are there when the window asks, even while the thread works.
#include "FontWarmUp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QTest>

class tst_FontWarmUp : public QObject
{
    Q_OBJECT

private slots:
    void endsWithoutWaitingForAnApplication();
    void fontsAreThereWhileTheThreadWorks();
};

void tst_FontWarmUp::endsWithoutWaitingForAnApplication()
{
    // A start that fails before its application is made: the thread must not wait for one.
    QElapsedTimer clock;
    clock.start();
    {
        TFontWarmUp fonts;
    }
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

void tst_FontWarmUp::fontsAreThereWhileTheThreadWorks()
{
    TFontWarmUp fonts;
    {
        const TFontWarmUp::TWithApplication withApplication(fonts);
        // Asked at once, while the second thread may still be reading or filling the database.
        QVERIFY(QFontMetrics(QApplication::font()).height() > 0);
        QFont bold = QApplication::font();
        bold.setBold(true);
        QVERIFY(QFontMetrics(bold).horizontalAdvance(QStringLiteral("Translate from :")) > 0);
    }
    QVERIFY(!QFontDatabase::families().isEmpty());
}

QTEST_MAIN(tst_FontWarmUp)
#include "tst_fontwarmup.moc"
