// Time of the offline dictionary on Debian's FreeDict files: opening both directions (reading
// both indexes and inflating both texts), beside reading the four files alone (the floor); the
// first look-up after opening; and each later look-up of a word that is there and of one that
// is not.
//
//     bench_dictionary [runs] [folder]     (folder: /usr/share/dictd)
#include "BenchSupport.h"
#include "DictionaryShelf.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdlib>
#include <vector>

namespace {

const char* const Name = "dictionary";

QStringList Files(const QString& folder)
{
    QStringList files;
    for (const char* base : {"freedict-eng-fra", "freedict-fra-eng"})
        for (const char* suffix : {".index", ".dict.dz"})
            files.append(folder + QLatin1Char('/') + QLatin1String(base) + QLatin1String(suffix));
    return files;
}

// Every 8th headword of the English-French index: about 1,100 words and phrases.
QStringList SampleWords(const QString& folder)
{
    QFile index(Files(folder).at(0));
    QStringList words;
    if (!index.open(QIODevice::ReadOnly))
        return words;
    int line = 0;
    while (!index.atEnd()) {
        const QByteArray text = index.readLine();
        // dictd's own entries and headwords that were only punctuation before a word (" ago"
        // for "... ago") are not what a user types.
        if (line++ % 8 == 0 && !text.startsWith("00database") && !text.startsWith(' '))
            words.append(QString::fromUtf8(text.left(text.indexOf('\t'))));
    }
    return words;
}

// Opening both directions, in turns with reading their files alone.
void MeasureOpening(int runs, const QString& folder)
{
    std::vector<double> reading;
    std::vector<double> opening;
    for (int i = 0; i < runs; ++i) {
        auto start = Bench::Clock::now();
        qsizetype bytes = 0;
        for (const QString& path : Files(folder)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll().size();
        }
        reading.push_back(Bench::Since(start));
        start = Bench::Clock::now();
        TDictionaryShelf shelf({folder});
        const bool open = shelf.Dictionary(QStringLiteral("en"), QStringLiteral("fr")) &&
                          shelf.Dictionary(QStringLiteral("fr"), QStringLiteral("en"));
        opening.push_back(Bench::Since(start));
        if (!open || bytes == 0)
            std::exit(1);
    }
    Bench::PrintRow(Name, QStringLiteral("reading the four files alone (floor)"),
                    Bench::Summarize(reading), "ms");
    Bench::PrintRow(Name, QStringLiteral("opening both directions"), Bench::Summarize(opening),
                    "ms", QStringLiteral("target: at most 50 ms"));
}

// The first look-up after opening, then each later one, per word.
void MeasureLookups(int runs, const QString& folder, const QStringList& words)
{
    std::vector<double> first;
    std::vector<double> found;
    std::vector<double> missing;
    int entries = 0;
    for (int i = 0; i < runs; ++i) {
        TDictionaryShelf shelf({folder});
        const TDictionary* dictionary =
            shelf.Dictionary(QStringLiteral("en"), QStringLiteral("fr"));
        auto start = Bench::Clock::now();
        entries += dictionary->Lookup(QStringLiteral("cat")) ? 1 : 0;
        first.push_back(Bench::Since(start));
        start = Bench::Clock::now();
        for (const QString& word : words)
            entries += dictionary->Lookup(word) ? 1 : 0;
        found.push_back(Bench::Since(start) / double(words.size()));
        start = Bench::Clock::now();
        for (const QString& word : words)
            entries += dictionary->Lookup(word + QStringLiteral("qx")) ? 1 : 0;
        missing.push_back(Bench::Since(start) / double(words.size()));
    }
    if (entries < runs * (words.size() + 1))
        std::exit(1); // every sampled word must be found, no made-up one
    Bench::PrintRow(Name, QStringLiteral("first look-up after opening (\"cat\")"),
                    Bench::Summarize(first), "ms");
    Bench::PrintRow(Name, QStringLiteral("later look-up, word found, per word"),
                    Bench::Summarize(found), "ms",
                    QStringLiteral("%1 words; target: at most 1 ms").arg(words.size()));
    Bench::PrintRow(Name, QStringLiteral("later look-up, word not there, per word"),
                    Bench::Summarize(missing), "ms");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const QString folder =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/usr/share/dictd");
    const QStringList words = SampleWords(folder);
    if (words.isEmpty()) {
        std::fprintf(stderr, "bench_dictionary: no dictionaries in %s (dict-freedict-eng-fra)\n",
                     qPrintable(folder));
        return 1;
    }
    Bench::PrintHeader();
    MeasureOpening(runs, folder);
    MeasureLookups(runs, folder, words);
    return 0;
}
