#pragma once

#include "Engine.h"

#include <QString>
#include <QStringList>

// A text cut into chunks that each fit an engine's limit, with the text between them kept
// exactly: the source is Gaps[0] + Chunks[0] + Gaps[1] + … + Chunks[n-1] + Gaps[n].
struct TTextSplit
{
    QStringList Chunks;
    QStringList Gaps; // always one more than Chunks

    // The pieces put back together, with each chunk replaced by pieces[i].
    QString Join(const QStringList& pieces) const;
};

// Splits a text for an engine. An empty text has no chunk; a text within the limit is one chunk,
// as it stands. A longer
// one is cut at the last paragraph break (a run of blanks holding a line break) that keeps a
// chunk within the limit, else after the last sentence end (. ! ? … followed by blanks), else
// at the last blank; only a single word longer than the limit is cut inside, and never inside a
// surrogate pair. The blanks and line breaks at a cut become the gap between two chunks. Runs
// in time linear in the text's length for a fixed limit. Never throws.
TTextSplit SplitText(const QString& text, const TChunkLimit& limit);
