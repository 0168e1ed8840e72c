// How often the language detector is right on sentences of Debian's manual pages: 400 English
// sentences from the package manpages and 400 French ones from manpages-fr (scripts/test.sh
// installs both). The pages are rendered with man(1); the sentences are picked evenly from all
// the candidates in the order of the packages' file lists, so a run picks the same sentences
// as long as the packages are the same.
#include "LanguageDetector.h"

#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int SentencesPerLanguage = 400;
constexpr int RequiredRight = 392; // 98 %

// The regular files of a package's manual pages, in its file list's order.
QStringList ManualPages(const QString& package)
{
    QProcess dpkg;
    dpkg.start(QStringLiteral("dpkg"), {QStringLiteral("-L"), package});
    if (!dpkg.waitForFinished(60000) || dpkg.exitCode() != 0)
        return {};
    QStringList pages;
    const QStringList lines = QString::fromUtf8(dpkg.readAllStandardOutput()).split(u'\n');
    for (const QString& line : lines) {
        const QFileInfo file(line);
        if (line.startsWith(QStringLiteral("/usr/share/man/")) &&
            line.endsWith(QStringLiteral(".gz")) && file.isFile() && !file.isSymLink())
            pages.append(line);
    }
    pages.sort();
    return pages;
}

// The pages as plain text, rendered by man(1) a few at a time, with no hyphenation and long
// lines so a paragraph is one line.
QStringList RenderPages(const QStringList& pages)
{
    constexpr int AtOnce = 4;
    QStringList texts;
    for (qsizetype first = 0; first < pages.size(); first += AtOnce) {
        std::vector<std::unique_ptr<QProcess>> running;
        for (qsizetype i = first; i < qMin(first + AtOnce, pages.size()); ++i) {
            auto man = std::make_unique<QProcess>();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("2000"));
            environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
            man->setProcessEnvironment(environment);
            man->setStandardErrorFile(QProcess::nullDevice());
            man->start(QStringLiteral("man"),
                       {QStringLiteral("--nh"), QStringLiteral("--nj"), QStringLiteral("-E"),
                        QStringLiteral("UTF-8"), QStringLiteral("-l"), pages[i]});
            running.push_back(std::move(man));
        }
        for (const auto& man : running) {
            man->waitForFinished(60000);
            texts.append(QString::fromUtf8(man->readAllStandardOutput()));
        }
    }
    return texts;
}

QString Normalised(const QString& text)
{
    return text.simplified();
}

// The sentences of a rendered page that read as prose: 40 to 400 characters, at least six
// words, a capital first and a full stop last, and at least 90 % letters and blanks (no code,
// no tables of numbers). The page's first and last lines (its header and footer) are left out.
QStringList ProseSentences(const QString& page)
{
    static const QRegularExpression sentenceEnd(QStringLiteral("(?<=\\.)\\s+(?=\\p{Lu})"));
    QStringList lines = page.split(u'\n');
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    QStringList sentences;
    for (qsizetype l = 1; l + 1 < lines.size(); ++l) {
        const QStringList parts = lines[l].trimmed().split(sentenceEnd, Qt::SkipEmptyParts);
        for (const QString& sentence : parts) {
            if (sentence.size() < 40 || sentence.size() > 400 || !sentence[0].isUpper() ||
                !sentence.endsWith(u'.') || sentence.split(u' ', Qt::SkipEmptyParts).size() < 6)
                continue;
            qsizetype prose = 0;
            for (const QChar c : sentence)
                prose += c.isLetter() || c.isSpace() ? 1 : 0;
            if (prose * 10 >= sentence.size() * 9)
                sentences.append(sentence);
        }
    }
    return sentences;
}

// count sentences spread evenly over the candidates.
QStringList PickEvenly(const QStringList& candidates, int count)
{
    QStringList picked;
    for (int i = 0; i < count; ++i)
        picked.append(candidates[qsizetype(i) * candidates.size() / count]);
    return picked;
}

struct TCorpus
{
    QStringList English;
    QStringList French;
};

// English: every prose sentence of manpages. French: those of the pages of manpages-fr that
// translate a page of manpages, less the sentences found word for word in the English page
// (left untranslated). Each sentence once.
TCorpus Candidates()
{
    TCorpus corpus;
    const QStringList englishPages = ManualPages(QStringLiteral("manpages"));
    const QStringList englishTexts = RenderPages(englishPages);
    QHash<QString, QString> englishByName;
    QSet<QString> seen;
    const auto firstTime = [&seen](const QString& sentence) {
        const bool first = !seen.contains(sentence);
        seen.insert(sentence);
        return first;
    };
    for (qsizetype i = 0; i < englishPages.size(); ++i) {
        englishByName.insert(QFileInfo(englishPages[i]).fileName(), Normalised(englishTexts[i]));
        for (const QString& sentence : ProseSentences(englishTexts[i]))
            if (firstTime(sentence))
                corpus.English.append(sentence);
    }
    QStringList frenchPages;
    for (const QString& page : ManualPages(QStringLiteral("manpages-fr")))
        if (englishByName.contains(QFileInfo(page).fileName()))
            frenchPages.append(page);
    const QStringList frenchTexts = RenderPages(frenchPages);
    for (qsizetype i = 0; i < frenchPages.size(); ++i) {
        const QString& english = englishByName[QFileInfo(frenchPages[i]).fileName()];
        for (const QString& sentence : ProseSentences(frenchTexts[i]))
            if (!english.contains(Normalised(sentence)) && firstTime(sentence))
                corpus.French.append(sentence);
    }
    return corpus;
}

} // namespace

class TestDetectionAccuracy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void accuracy_data();
    void accuracy();

private:
    TCorpus FCorpus;
};

void TestDetectionAccuracy::initTestCase()
{
    FCorpus = Candidates();
    qInfo("Candidates: %lld English, %lld French sentences", qlonglong(FCorpus.English.size()),
          qlonglong(FCorpus.French.size()));
    QVERIFY2(FCorpus.English.size() >= SentencesPerLanguage &&
                 FCorpus.French.size() >= SentencesPerLanguage,
             "too few sentences: are manpages, manpages-fr and man-db installed "
             "(scripts/test.sh installs them) with their manual pages?");
}

void TestDetectionAccuracy::accuracy_data()
{
    QTest::addColumn<bool>("french");
    QTest::newRow("English") << false;
    QTest::newRow("French") << true;
}

void TestDetectionAccuracy::accuracy()
{
    QFETCH(bool, french);
    const TTextLanguage expected = french ? TTextLanguage::French : TTextLanguage::English;
    const QStringList sentences =
        PickEvenly(french ? FCorpus.French : FCorpus.English, SentencesPerLanguage);
    int right = 0;
    for (const QString& sentence : sentences) {
        const TTextLanguage found = DetectLanguage(sentence);
        if (found == expected)
            ++right;
        else
            qInfo("missed (%s): %s", found == TTextLanguage::Undecided ? "undecided" : "wrong",
                  qUtf8Printable(sentence));
    }
    qInfo("%s: %d of %d right (%.2f %%)", french ? "French" : "English", right,
          SentencesPerLanguage, 100.0 * right / SentencesPerLanguage);
    // For the record: every candidate, not only the 400 picked.
    const QStringList& all = french ? FCorpus.French : FCorpus.English;
    const auto allRight = std::count_if(all.begin(), all.end(), [&](const QString& sentence) {
        return DetectLanguage(sentence) == expected;
    });
    qInfo("All %lld candidates: %.2f %% right", qlonglong(all.size()),
          100.0 * double(allRight) / double(all.size()));
    QVERIFY(right >= RequiredRight);
}

QTEST_GUILESS_MAIN(TestDetectionAccuracy)
#include "tst_detectionaccuracy.moc"
