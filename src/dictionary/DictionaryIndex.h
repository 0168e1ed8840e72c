#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QVector>
#include <optional>

// One line of a dictionary's index: the headword as the index spells it (lower-case UTF-8,
// letters, digits and blanks only), and where its article lies in the uncompressed text.
struct TIndexLine
{
    QByteArray Headword;
    quint64 Offset = 0;
    quint64 Length = 0;
};

// A number written in the index's base64 digits (A-Z a-z 0-9 + /, most significant first);
// nothing for an empty text, a foreign character or a value past 2^48.
std::optional<quint64> DecodeIndexNumber(QByteArrayView digits);

// "headword TAB offset TAB length", without its line end; nothing for a malformed line.
std::optional<TIndexLine> ParseIndexLine(QByteArrayView line);

// The index of a dictionary, read whole. Its lines are sorted by their bytes, so a headword is
// found by binary search; malformed lines are left out (and counted), lines out of order are
// left out too, so the search stays sound on a damaged file.
class TDictionaryIndex
{
public:
    TDictionaryIndex() = default;
    explicit TDictionaryIndex(QByteArray text);

    // Every line of the headword, in the file's order.
    QVector<TIndexLine> Find(QByteArrayView headword) const;
    qsizetype LineCount() const { return FLines.size(); }
    qsizetype SkippedLines() const { return FSkipped; }

private:
    struct TLineRef
    {
        qsizetype Start;  // of the line in FText
        qsizetype KeyEnd; // the tab after the headword
        quint64 Offset;
        quint64 Length;
    };
    QByteArrayView KeyOf(const TLineRef& line) const;

    QByteArray FText;
    QVector<TLineRef> FLines;
    qsizetype FSkipped = 0;
};
