#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

// What the rich text of the panes may read: a picture from a regular local file (not a
// device, pipe, socket or folder) of at most this size, named by a file URL or an absolute path,
// or by a relative name that the document's base (the folder of an opened document) resolved.
// Nothing is read from the network, and nothing else (style sheets, other resources) is read at
// all.
constexpr qint64 MaxRichTextResourceSize = 8 * 1024 * 1024;

// The local file a resource address names under these rules; empty when it names none.
QString RichTextResourceFile(const QUrl& address);

// The resource of the type (a QTextDocument::ResourceType) at the address: for a picture the
// picture, or a transparent 1 x 1 picture that shows nothing when the address may not be read,
// is no readable file or holds no picture; for anything else a blank text. Never a null value,
// so that the text engine does not go and read the address itself.
QVariant LoadRichTextResource(int type, const QUrl& address);
