#pragma once

#include "ErrorReport.h"

#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QPalette>
#include <utility>

// A panel: a frame that either takes a system colour (by default the button face, drawn as
// its parent's background) or a colour value of its own.
class TPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);

    void SetSystemColor(QPalette::ColorRole role);
    void SetColor(const QColor& color);
    bool IsButtonFaceColor() const { return FSystemColor && FRole == QPalette::Button; }
    QColor EffectiveColor() const;

private:
    bool FSystemColor = true;
    QPalette::ColorRole FRole = QPalette::Button;
    QColor FColor;
};

// Base of every window of the program: Tahoma 12 px, the button-face colour, centred on the
// screen when first shown, tool-tips on. Creation, showing and activation run the window's
// handlers under the default error report.
class TfrmRoot : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRoot(QWidget* parent = nullptr);

    // Makes the window and runs its creation handler; an error in the handler is reported and
    // the window is created all the same.
    template <class TForm, class... TArgs> static TForm* Create(TArgs&&... args)
    {
        auto* form = new TForm(std::forward<TArgs>(args)...);
        RunReportingErrors([form] { form->FormCreate(); });
        return form;
    }

    // The base creation step; a window with a handler of its own calls it when it wants it.
    virtual void FormCreate();
    void FixPanelBackgrounds();

protected:
    virtual void FormShow() {}
    virtual void FormActivate() {}

    // Connects a signal to a handler of this window; the handler runs under the error report.
    // Handlers take nothing, or the sender of the event.
    template <class TSender, class TSignal, class TForm>
    QMetaObject::Connection Bind(TSender* sender, TSignal signal, void (TForm::*handler)())
    {
        auto* form = static_cast<TForm*>(this);
        return connect(sender, signal, this,
                       [form, handler] { RunReportingErrors([&] { (form->*handler)(); }); });
    }
    template <class TSender, class TSignal, class TForm>
    QMetaObject::Connection Bind(TSender* sender, TSignal signal,
                                 void (TForm::*handler)(QObject* sender))
    {
        auto* form = static_cast<TForm*>(this);
        return connect(sender, signal, this, [form, handler, sender] {
            RunReportingErrors([&] { (form->*handler)(sender); });
        });
    }

    // Centres the window on the screen; the first show does it by itself.
    void CenterOnScreen();

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool FShown = false;
};
