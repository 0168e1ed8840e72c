#include "DocumentPrinting.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <algorithm>
#include <memory>

namespace {

// The resolution at which a document's pixels are meant: a screen at 100 % scale.
constexpr qreal ScreenDpi = 96;

// A paint device of screen resolution to lay the copy out on, whatever the actual screen.
QImage ScreenDevice()
{
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(ScreenDpi / 0.0254);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    return device;
}

} // namespace

bool PrintDocumentAtScreenSize(const QTextDocument& document, QPrinter* printer)
{
    QImage device = ScreenDevice();
    // A child of the document, so that it gets its pictures the way the document does.
    std::unique_ptr<QTextDocument> copy(document.clone(const_cast<QTextDocument*>(&document)));
    copy->documentLayout()->setPaintDevice(&device);

    // The printable area in screen pixels, and how many printer dots make one of them.
    const qreal scaleX = printer->logicalDpiX() / ScreenDpi;
    const qreal scaleY = printer->logicalDpiY() / ScreenDpi;
    const QSizeF page(printer->width() / scaleX, printer->height() / scaleY);
    if (page.isEmpty())
        return false;
    copy->setPageSize(page);
    const int pages = copy->pageCount();
    const int first = printer->fromPage() > 0 ? printer->fromPage() : 1;
    const int last = printer->toPage() > 0 ? std::min(printer->toPage(), pages) : pages;

    QPainter painter;
    if (!painter.begin(printer))
        return false;
    for (int number = first; number <= last; ++number) {
        if (number > first && !printer->newPage())
            break;
        const QRectF shown(0, (number - 1) * page.height(), page.width(), page.height());
        painter.save();
        painter.scale(scaleX, scaleY);
        painter.translate(0, -shown.top());
        painter.setClipRect(shown);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = shown;
        context.palette.setColor(QPalette::Text, Qt::black);
        copy->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    return printer->printerState() != QPrinter::Error;
}
