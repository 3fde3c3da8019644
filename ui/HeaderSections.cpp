/*
 * A proxy style paints header sections by way of a cache of pictures. For each section drawControl
 * first checks that a picture can stand in for direct drawing, then gathers what affects its look
 * into a SectionLook and searches the cache with it. On a miss the base style draws into a new
 * image, which is stored and copied to the target. Whatever the key can't describe goes straight
 * to the base style. The cache lives in the style and the style belongs to its header, so both go
 * when the header does.
 */
#include "ui/HeaderSections.h"

#include <QApplication>
#include <QCache>
#include <QHeaderView>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionHeaderV2>
#include <cmath>
#include <memory>

namespace ui {

namespace {

// Everything the style reads to draw a title, its background included.
struct SectionLook {
    QSize size;
    uint state;
    int direction;
    QString text;
    int textAlignment;
    int position;
    int selectedPosition;
    int sortIndicator;
    int orientation;
    int elide;
    bool dragTarget;
    QFont font;
    // The palette is reduced to the hash from coloursOf.
    size_t colours;
    QRgb background;
    int format;
    int dpi;
    // A field added to the struct joins this comparison by itself. One left out of qHash costs
    // only collisions, but an input missing from the struct would bring back a picture with the
    // wrong look.
    bool operator==(const SectionLook&) const = default;
};

size_t qHash(const SectionLook& l, size_t seed = 0) {
    return qHashMulti(seed, l.size.width(), l.size.height(), l.state, l.direction, l.text, l.textAlignment,
                      l.position, l.selectedPosition, l.sortIndicator, l.orientation, l.elide, l.dragTarget,
                      l.font, l.colours, l.background, l.format, l.dpi);
}

// Through a translucent brush the pixels beneath would show, and the picture doesn't know them.
bool isPlainOpaque(const QBrush& brush) {
    return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255;
}

// The colours of every role in every group, or 0 when a brush is not a plain colour (a
// gradient or texture would depend on where it is drawn).
size_t coloursOf(const QPalette& palette) {
    size_t hash = 0;
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            // NoRole is numbered within the loop's range but stands for no colour.
            if (r == QPalette::NoRole) continue;
            const QBrush& brush = palette.brush(QPalette::ColorGroup(g), QPalette::ColorRole(r));
            if (brush.style() != Qt::SolidPattern) return 0;
            hash = qHashMulti(hash, brush.color().rgba64());
        }
    // 0 already means "not plain", so a real hash of 0 is returned as 1.
    return hash ? hash : 1;
}

class CachedHeaderStyle : public QProxyStyle {
  public:
    // The base style is created anew by name: a QProxyStyle given the application's own style
    // object would take ownership of it.
    CachedHeaderStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        const auto* view = qobject_cast<const QHeaderView*>(widget);
        const QWidget* viewport = view ? view->viewport() : nullptr;
        // When a widget paints through its backing store, painter->device() is the widget, while
        // the engine's device is the surface that receives the pixels. Only a QImage surface is
        // cached for, since its format is needed for the picture.
        const auto* target = dynamic_cast<const QImage*>(painter->paintEngine()->paintDevice());
        const QTransform& at = painter->deviceTransform();
        // A picture matches direct drawing only when copied pixel for pixel: no scaling or
        // rotation, a whole-pixel offset (10.5 would fall between pixels) and a device pixel ratio
        // of 1. Icons are turned away because the key doesn't hold them.
        if (element != CE_Header || !header || !header->icon.isNull() || !viewport ||
            !viewport->autoFillBackground() || !target || option->rect.isEmpty() ||
            at.type() > QTransform::TxTranslate || at.dx() != std::floor(at.dx()) ||
            at.dy() != std::floor(at.dy()) || painter->device()->devicePixelRatioF() != 1.0) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QBrush background = viewport->palette().brush(viewport->backgroundRole());
        const size_t colours = coloursOf(option->palette);
        if (!isPlainOpaque(background) || colours == 0) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const auto* v2 = qstyleoption_cast<const QStyleOptionHeaderV2*>(option);
        const int dpi = painter->device()->logicalDpiY();
        // The section's place is left out, so equal titles at different positions share one
        // picture. Without the V2 option the elide mode is -1, a value no real mode has.
        const SectionLook look{option->rect.size(),
                               uint(option->state),
                               int(option->direction),
                               header->text,
                               int(header->textAlignment),
                               int(header->position),
                               int(header->selectedPosition),
                               int(header->sortIndicator),
                               int(header->orientation),
                               v2 ? int(v2->textElideMode) : -1,
                               v2 && v2->isSectionDragTarget,
                               painter->font(),
                               colours,
                               background.color().rgba(),
                               int(target->format()),
                               dpi};
        const QImage* picture = pictures_.object(look);
        if (!picture) {
            auto made = std::make_unique<QImage>(option->rect.size(), target->format());
            // Fonts are sized for the device they are drawn on: the picture takes the header's.
            made->setDotsPerMeterX(qRound(painter->device()->logicalDpiX() / 0.0254));
            // At 96 dpi this is 96 / 0.0254 = 3779.5, rounded to 3780 dots per metre, which reads
            // back as 96 dpi.
            made->setDotsPerMeterY(qRound(dpi / 0.0254));
            // The text's smoothed edges blend with this colour, so it has to be in place before
            // the title is drawn.
            made->fill(background.color());
            QPainter p(made.get());
            p.setFont(painter->font());
            p.setPen(painter->pen());
            p.setBrush(painter->brush());
            p.setRenderHints(painter->renderHints());
            // The option keeps its rectangle in header coordinates; a section starting at x = 120
            // is shifted to the picture's left edge.
            p.translate(-option->rect.topLeft());
            QProxyStyle::drawControl(element, option, &p, widget);
            // Painting must end before the cache takes the image, because insert may delete it at
            // once.
            p.end();
            const qsizetype bytes = made->sizeInBytes();
            picture = made.get();
            // The cache owns the image from here on. One costing more than the whole limit is
            // deleted by insert, which returns false, so the pointer is dropped and the title is
            // drawn directly.
            if (!pictures_.insert(look, made.release(), bytes)) picture = nullptr;
        }
        if (!picture) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        painter->drawImage(option->rect.topLeft(), *picture);
    }

  private:
    // 2,097,152 bytes: a 200 by 25 section at 4 bytes a pixel costs 20,000, so about 104 of them
    // fit before the least recently used go.
    static constexpr int kPictureBytes = 2 << 20;
    mutable QCache<SectionLook, QImage> pictures_{kPictureBytes};
};

}  // namespace

void paintHeaderSectionsFromCache(QHeaderView* header) {
    auto* style = new CachedHeaderStyle;
    // setStyle doesn't take ownership, so the header is made the parent to delete the style.
    style->setParent(header);
    header->setStyle(style);
}

}  // namespace ui
