// The voice Listen speaks a language in, chosen by name among the engine's voices.

#include "VoiceChoice.h"

#include <QTest>

namespace {

// The voices speech-dispatcher lists with espeak-ng on Debian 12, a few of each kind, in the
// engine's order: for en_US the Caribbean voice comes first.
QVector<TVoiceName> EspeakVoices()
{
    // Rows below pick voices from this list by index, so its order must stay as it is: 0 is the
    // British +Max variant, 2 plain British, 5 plain American, 6 Belgian French, 7 the French +Max
    // variant and 8 plain French.
    return {
        {QStringLiteral("English (Great Britain)+Max"), QStringLiteral("en_GB")},
        {QStringLiteral("English (Scotland)"), QStringLiteral("en_GB")},
        {QStringLiteral("English (Great Britain)"), QStringLiteral("en_GB")},
        {QStringLiteral("English (Caribbean)"), QStringLiteral("en_US")},
        {QStringLiteral("English (America)+Steph"), QStringLiteral("en_US")},
        {QStringLiteral("English (America)"), QStringLiteral("en_US")},
        {QStringLiteral("French (Belgium)"), QStringLiteral("fr_BE")},
        {QStringLiteral("French (France)+Max"), QStringLiteral("fr_FR")},
        {QStringLiteral("French (France)"), QStringLiteral("fr_FR")},
    };
}

} // namespace

// Table-driven test of ChooseVoice: each row gives the engine's voices, a two-letter language and
// the name expected back, or an empty name when none should be chosen.
class TestVoiceChoice : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<QVector<TVoiceName>>("voices");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("voice"); // empty: none
        const QVector<TVoiceName> espeak = EspeakVoices();
        // The expected voice is neither the first voice in the list nor the first en_US one
        // (Caribbean), but the plain America voice; for French the plain France voice wins over
        // Belgium, which is listed first.
        QTest::newRow("English") << espeak << QStringLiteral("en")
                                 << QStringLiteral("English (America)");
        QTest::newRow("French") << espeak << QStringLiteral("fr")
                                << QStringLiteral("French (France)");
        QVector<TVoiceName> british = espeak;
        // remove(3, 3) drops indices 3 to 5, every en_US voice, leaving only the three en_GB ones;
        // of these the plain Great Britain voice is expected over Scotland and the +Max variant.
        british.remove(3, 3);
        QTest::newRow("English without America")
            << british << QStringLiteral("en") << QStringLiteral("English (Great Britain)");
        // The list holds the France +Max variant, the plain Belgian voice and an English one, so a
        // plain voice of another region is expected over a variant of the preferred one.
        const QVector<TVoiceName> belgian = {espeak[7], espeak[6], espeak[0]};
        QTest::newRow("plain voice before variants")
            << belgian << QStringLiteral("fr") << QStringLiteral("French (Belgium)");
        // With only a variant left for French, that variant is returned rather than nothing.
        QTest::newRow("variants only")
            << QVector<TVoiceName>{espeak[0], espeak[7]} << QStringLiteral("fr")
            << QStringLiteral("French (France)+Max");
        // Only en_GB and en_US voices: nothing matches French, so the expected name is empty.
        QTest::newRow("no French voice")
            << QVector<TVoiceName>{espeak[2], espeak[5]} << QStringLiteral("fr") << QString();
        // The name says French but the locale is en_US: the row expects no voice, so the locale
        // decides.
        QTest::newRow("a name alone is not enough")
            << QVector<TVoiceName>{{QStringLiteral("French (France)"), QStringLiteral("en_US")}}
            << QStringLiteral("fr") << QString();
        // Names that hold no language: the row expects kal, whose locale is en_US, rather than
        // awb, whose locale is written with a hyphen.
        QTest::newRow("other engine's names")
            << QVector<TVoiceName>{{QStringLiteral("kal"), QStringLiteral("en_US")},
                                   {QStringLiteral("awb"), QStringLiteral("en-GB")}}
            << QStringLiteral("en") << QStringLiteral("kal");
        // An empty list yields no choice.
        QTest::newRow("no voices") << QVector<TVoiceName>() << QStringLiteral("en") << QString();
    }
    void choice()
    {
        QFETCH(QVector<TVoiceName>, voices);
        QFETCH(QString, language);
        QFETCH(QString, voice);
        // ChooseVoice answers with an index into voices, negative for none; that maps to an empty
        // name so the rows that expect none compare equal.
        const int chosen = ChooseVoice(voices, language);
        QCOMPARE(chosen >= 0 ? voices[chosen].Name : QString(), voice);
    }
};

// Voice choice needs no widgets, so a GUI-less application runs the test.
QTEST_GUILESS_MAIN(TestVoiceChoice)
#include "tst_voicechoice.moc"
