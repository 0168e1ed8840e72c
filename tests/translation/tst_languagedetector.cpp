/*
 * Checks the language detector with data-driven Qt tests. detects_data lists texts with the
 * TTextLanguage each should get, and detects compares DetectLanguage against it. direction_data
 * and direction check that DirectionForText takes the detected language as source, and uses the
 * int fallback only when the text decides nothing. The last test builds a text far longer than
 * MaxWeighedCharacters, so the start and the rest point to different languages.
 */
#include "LanguageDetector.h"

#include <QTest>

// TTextLanguage must be a registered metatype, or QTest::addColumn<TTextLanguage> and QFETCH on it
// do not compile.
Q_DECLARE_METATYPE(TTextLanguage)

class TestLanguageDetector : public QObject
{
    Q_OBJECT
private slots:
    void detects_data();
    void detects();
    void direction_data();
    void direction();
    void readsOnlyTheStartOfAHugeText();
};

void TestLanguageDetector::detects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TTextLanguage>("language");
    // The literals are read as UTF-8, so accented letters, curly apostrophes and « » reach the
    // detector intact.
    const auto row = [](const char* name, const char* text, TTextLanguage language) {
        QTest::newRow(name) << QString::fromUtf8(text) << language;
    };
    row("English sentence", "The cat is sleeping on the sofa.", TTextLanguage::English);
    row("French sentence", "Le chat dort sur le canapé.", TTextLanguage::French);
    row("French without accents", "Il y a des gens qui sont dans la maison", TTextLanguage::French);
    row("French elisions", "L'homme qu'on attendait n'arrive pas", TTextLanguage::French);
    row("curly apostrophes", "L’état d’urgence s’applique", TTextLanguage::French);
    row("English contractions", "It's late and we don't know where they've gone",
        TTextLanguage::English);
    // None of these words is a short common word, so the English verdict must come from other
    // evidence.
    row("English without common words", "Various mice operate quickly", TTextLanguage::English);
    row("greeting in French", "Bonjour tout le monde", TTextLanguage::French);
    row("greeting in English", "Hello world", TTextLanguage::English);
    row("French in capitals", "LE FICHIER EST DANS LE DOSSIER", TTextLanguage::French);
    // Names in a sentence count for nothing: the French words decide.
    row("names among French", "Le paramètre SO_RCVLOWAT du SOCKET est modifiable depuis Linux",
        TTextLanguage::French);
    row("French quotation marks", "« Ceci » « cela »", TTextLanguage::French);
    // Each row from here on must give Undecided. The cases are an empty text, a single word of
    // either language, a bare name, digits and signs, an even mix of both languages, and a third
    // language.
    row("empty", "", TTextLanguage::Undecided);
    row("one English word", "cat", TTextLanguage::Undecided);
    row("one French word", "chat", TTextLanguage::Undecided);
    row("a name", "Linux", TTextLanguage::Undecided);
    row("numbers and signs", "42 + 17 = 59; 3.14 * 2", TTextLanguage::Undecided);
    row("half and half", "Le chat est noir. The dog is white.", TTextLanguage::Undecided);
    row("neither language", "Der Hund schläft", TTextLanguage::Undecided);
}

void TestLanguageDetector::detects()
{
    QFETCH(QString, text);
    QFETCH(TTextLanguage, language);
    // The weights are computed only for the failure message, so a wrong verdict shows how close
    // the two languages came.
    const TLanguageEvidence evidence = WeighLanguages(text);
    QVERIFY2(
        DetectLanguage(text) == language,
        qPrintable(
            QStringLiteral("English %1, French %2").arg(evidence.English).arg(evidence.French)));
}

void TestLanguageDetector::direction_data()
{
    QTest::addColumn<QString>("text");
    // The fallback decides only for a text too short to judge: 0 gives en to fr and 1 gives fr to
    // en, as the "short" rows show.
    QTest::addColumn<int>("fallback");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    const QString en = QStringLiteral("en");
    const QString fr = QStringLiteral("fr");
    const QString english = QStringLiteral("This is the text that we want to read.");
    const QString french = QStringLiteral("Voici le texte que nous voulons lire.");
    const QString shortText = QStringLiteral("OK");
    // The fallback points to French here, but the detected English wins, so the source is still
    // en.
    QTest::newRow("English, main window French to English") << english << 1 << en << fr;
    QTest::newRow("French, main window English to French") << french << 0 << fr << en;
    QTest::newRow("English, main window English to French") << english << 0 << en << fr;
    QTest::newRow("short, English to French") << shortText << 0 << en << fr;
    QTest::newRow("short, French to English") << shortText << 1 << fr << en;
}

void TestLanguageDetector::direction()
{
    QFETCH(QString, text);
    QFETCH(int, fallback);
    QFETCH(QString, source);
    QFETCH(QString, target);
    const TLanguagePair pair = DirectionForText(text, fallback);
    QCOMPARE(pair.Source, source);
    QCOMPARE(pair.Target, target);
}

void TestLanguageDetector::readsOnlyTheStartOfAHugeText()
{
    // French first, then far more English than French: only the start is weighed.
    QString text;
    // The French part alone fills the weighed span, so a detector that read the whole text would
    // be swayed by the 20000 English sentences that follow and fail the comparison.
    while (text.size() < MaxWeighedCharacters)
        text += QStringLiteral("Le chat est dans la maison. ");
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("The dog is in the garden. ");
    QCOMPARE(DetectLanguage(text), TTextLanguage::French);
}

QTEST_GUILESS_MAIN(TestLanguageDetector)
#include "tst_languagedetector.moc"
