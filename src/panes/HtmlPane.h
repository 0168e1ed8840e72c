#pragma once

#include "HtmlSource.h"

#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

// Whether a pane's document can be read and written.
enum class TPaneState
{
    Ready,
    Loading, // a file is being loaded into the pane
};

// One of the two rich-text editing panes of the main window (the source pane, Tag 0, and the
// result pane, Tag 1). The rest of the program reaches it only through the pane operations of
// PaneOperations.h. Its own behaviour: Enter outside a list inserts a line break, Tab moves the
// focus, there is no context menu, Ctrl+N does nothing; the other editing keys are the editor's
// own and use the system clipboard.
class THtmlPane : public QTextEdit
{
    Q_OBJECT
public:
    explicit THtmlPane(QWidget* parent = nullptr);

    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

    // Upper bound of the wait for a file load, in seconds. Files load synchronously here, so no
    // wait happens; the value is kept with the pane's other settings.
    double Timeout() const { return FTimeout; }
    void SetTimeout(double seconds) { FTimeout = seconds; }

    TPaneState State() const { return FState; }
    bool IsReady() const { return FState == TPaneState::Ready; }
    // Test hook: puts the pane into a state without running a load, so that what the pane does
    // while it is not ready can be checked.
    void SetStateForTesting(TPaneState state) { FState = state; }

    // Kept by the pane operations -------------------------------------------------------------
    void SetState(TPaneState state) { FState = state; }

    // The head of the last HTML document put into the pane (the engine keeps no meta elements).
    const QList<THtmlHeadElement>& Head() const { return FHead; }
    const QString& BaseHref() const { return FBaseHref; }
    void SetHead(QList<THtmlHeadElement> head, QString baseHref)
    {
        FHead = std::move(head);
        FBaseHref = std::move(baseHref);
    }

    int RedrawLocks() const { return FRedrawLocks; }
    void SetRedrawLocks(int count) { FRedrawLocks = count; }

    // The cursor and selection the pane operations work on. While redrawing is locked it is
    // kept here and given to the editor when the lock ends: the editor lays the document out
    // to show its cursor, and a long run of searches and replacements must not do that after
    // every step.
    QTextCursor PaneCursor() const { return FHeldCursor.isNull() ? textCursor() : FHeldCursor; }
    void SetPaneCursor(const QTextCursor& cursor);
    void ReleasePaneCursor();                              // hands a held cursor to the editor
    void DropPaneCursor() { FHeldCursor = QTextCursor(); } // the document was replaced

    // The document the pane operations work on. The editor lays out the edited paragraph after
    // every change, which makes a run of replacements in one long paragraph quadratic; so while
    // redrawing is locked, edits go to a copy that nothing lays out, and the copy becomes the
    // editor's document, laid out once, when the lock ends.
    QTextDocument* WorkDocument() const { return FWorkDocument ? FWorkDocument : document(); }
    QTextDocument* EditDocument(); // the document to edit now: under a lock, the copy
    void CommitWorkDocument();     // the copy, if any, becomes the editor's document
    void DropWorkDocument();       // the whole document is about to be replaced
    // Replaces the whole document by the HTML: under a lock in a copy that is laid out once,
    // when the lock ends; else in the editor's document.
    void ReplaceDocumentHtml(const QString& html);

    // The remembered search; an empty text means none.
    struct TSearch
    {
        QString text;
        QTextDocument::FindFlags flags;
    };
    const TSearch& Search() const { return FSearch; }
    void SetSearch(TSearch search) { FSearch = std::move(search); }

    // A copy of the document's characters that a run of searches and replacements goes through
    // (see PaneOperations.cpp): each search goes on where the last one stopped instead of
    // copying the paragraph again, so a run is linear in the text's length. Characters from
    // `edited` on stand at their document position minus `shift`. Any change to the document
    // other than a replacement that keeps it up to date forgets it.
    struct TSearchText
    {
        QPointer<QTextDocument> document;
        QString text; // no-break spaces as spaces, as searches see them
        int shift = 0;
        int edited = 0;
    };
    const TSearchText& SearchText() const { return FSearchText; }
    void SetSearchText(TSearchText searchText);
    void MoveSearchText(int edited, int shift)
    {
        FSearchText.edited = edited;
        FSearchText.shift = shift;
    }
    void ForgetSearchText();
    // Runs a change of the pane operations that keeps the search text up to date itself.
    template <typename Change> void KeepingSearchText(Change change)
    {
        struct TReset
        {
            bool& flag;
            ~TReset() { flag = false; }
        } reset{FKeepSearchText};
        FKeepSearchText = true;
        change();
    }

    // The file the document was last saved to.
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& fileName) { FFileName = fileName; }

    // What the pane's documents read for a picture or another resource they name: see
    // RichTextResources.h.
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // What a copy or a drag takes: Qt's, with the plain text keeping no-break and typographic
    // spaces as they are (Qt's turns U+00A0 into a space).
    QMimeData* createMimeDataFromSelection() const override;

private:
    int FTag = 0;
    double FTimeout = 30;
    TPaneState FState = TPaneState::Ready;
    QList<THtmlHeadElement> FHead;
    QString FBaseHref;
    int FRedrawLocks = 0;
    QTextCursor FHeldCursor;
    QTextDocument* FWorkDocument = nullptr;
    // Keeps one edit open on the copy while it is worked on: inside an edit, cursors skip
    // working out their on-screen position, which would lay the paragraph out at every step.
    QTextCursor FWorkEdit;
    TSearch FSearch;
    TSearchText FSearchText;
    QMetaObject::Connection FSearchTextWatch;
    bool FKeepSearchText = false;
    QString FFileName;
};
