#pragma once
// Where a window's texts stand, whether each fits its control, and how well
// it stands out from what is drawn behind it. For tests that render a window
// under a desktop setting (palette, font) and check what a player would see.
#include <QAbstractItemView>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextEdit>

#include <QHash>
#include <algorithm>
#include <cmath>

namespace textcheck {

// One text as a control shows it, in the window's coordinates.
struct TextBox {
    QString name; // objectName, or the bar and item for menu bars
    QString text;
    QRect layout; // where the text is laid out (line boxes, advances)
    QRect ink;    // the glyphs of a single line; the layout for several lines
    QRect room;   // what the control leaves for it; null where the control grows with its text
    QFont font;
    bool enabled = true;
};

// WCAG 2 relative luminance and contrast ratio.
inline double luminance(QColor c)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// WCAG's large text (18 pt, or 14 pt bold, at 96 dpi) needs 3:1 instead of 4.5:1.
inline double requiredContrast(const QFont &font)
{
    const double px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    return px >= 24 || (font.bold() && px >= 18.66) ? 3.0 : 4.5;
}

// The contrast of a text drawn in rect of image: what is behind it is the
// colour seen most there, the text the pixel that stands out most from it.
inline double renderedContrast(const QImage &image, const QRect &rect)
{
    const QRect r = rect.intersected(image.rect());
    QHash<QRgb, int> seen;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++seen[image.pixel(x, y) | 0xff000000];
    if (seen.isEmpty())
        return 0;
    QRgb behind = seen.begin().key();
    for (auto it = seen.begin(); it != seen.end(); ++it)
        if (it.value() > seen.value(behind))
            behind = it.key();
    double best = 1;
    for (auto it = seen.begin(); it != seen.end(); ++it)
        best = std::max(best, contrast(QColor(behind), QColor(it.key())));
    return best;
}

namespace detail {

inline TextBox lineBox(QWidget *window, QWidget *control, const QString &name, const QString &text, const QFont &font,
                       Qt::Alignment align, const QRect &room, bool wrap = false)
{
    const QFontMetrics fm(font);
    TextBox box{name, text, {}, {}, room, font, control->isEnabled()};
    const QPoint offset = control->mapTo(window, QPoint());
    if (wrap || text.contains(u'\n')) {
        const int flags = int(align) | (wrap ? int(Qt::TextWordWrap) : 0);
        box.layout = fm.boundingRect(room, flags, text);
        box.ink = box.layout;
    } else {
        box.layout = QStyle::alignedRect(Qt::LeftToRight, align, QSize(fm.horizontalAdvance(text), fm.height()), room);
        box.ink = fm.tightBoundingRect(text).translated(box.layout.left(), box.layout.top() + fm.ascent());
    }
    box.layout.translate(offset);
    box.ink.translate(offset);
    box.room.translate(offset);
    return box;
}

} // namespace detail

// Every text shown in the window: labels, buttons, radio buttons, group box
// titles, fields, list cells, menu bar items and text views.
inline QList<TextBox> textBoxes(QWidget *window)
{
    QList<TextBox> boxes;
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        QStyle *style = w->style();
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->text().isEmpty())
                continue;
            const QRect room =
                label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
            boxes << detail::lineBox(window, w, w->objectName(), label->text(), label->font(), label->alignment(), room,
                                     label->wordWrap());
        } else if (auto *radio = qobject_cast<QRadioButton *>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(radio);
            opt.text = radio->text();
            const QRect room = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, radio);
            boxes << detail::lineBox(window, w, w->objectName(), radio->text(), radio->font(),
                                     Qt::AlignLeft | Qt::AlignVCenter, room);
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            if (button->isDefault())
                opt.features |= QStyleOptionButton::DefaultButton;
            const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
            boxes << detail::lineBox(window, w, w->objectName(), button->text(), button->font(), Qt::AlignCenter, room);
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            QStyleOptionGroupBox opt;
            opt.initFrom(group);
            opt.text = group->title();
            opt.textAlignment = group->alignment();
            opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect title = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
            TextBox box = detail::lineBox(window, w, w->objectName(), group->title(), group->font(),
                                          Qt::AlignLeft | Qt::AlignVCenter, title);
            box.room = group->rect().translated(group->mapTo(window, QPoint()));
            boxes << box;
        } else if (auto *field = qobject_cast<QLineEdit *>(w)) {
            if (field->text().isEmpty())
                continue;
            // QLineEdit keeps 2 pixels beside its text margins.
            const QMargins m = field->textMargins();
            const QRect room = field->contentsRect().adjusted(m.left() + 2, m.top(), -m.right() - 2, -m.bottom());
            boxes << detail::lineBox(window, w, w->objectName(), field->text(), field->font(), field->alignment(),
                                     room);
        } else if (auto *header = qobject_cast<QHeaderView *>(w)) {
            // A table's column titles: the header shares the table's model
            // but shows the header data, one section each.
            const QAbstractItemModel *model = header->model();
            const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int section = 0; model && section < header->count(); ++section) {
                const QString text = model->headerData(section, header->orientation()).toString();
                if (text.isEmpty() || header->isSectionHidden(section))
                    continue;
                const int from = header->sectionViewportPosition(section);
                const QRect cell = (header->orientation() == Qt::Horizontal
                                        ? QRect(from, 0, header->sectionSize(section), header->height())
                                        : QRect(0, from, header->width(), header->sectionSize(section)))
                                       .adjusted(margin, 0, -margin, 0)
                                       .translated(header->viewport()->mapTo(header, QPoint()));
                boxes << detail::lineBox(window, header,
                                         QStringLiteral("%1:%2").arg(header->parentWidget()->objectName(), text), text,
                                         header->font(), header->defaultAlignment(), cell);
            }
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            const QAbstractItemModel *model = view->model();
            for (int row = 0; model && row < model->rowCount(); ++row) {
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex index = model->index(row, column);
                    const QString text = index.data().toString();
                    if (text.isEmpty())
                        continue;
                    // The style keeps a margin beside a cell's text, as it draws it.
                    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
                    const QRect cell = view->visualRect(index)
                                           .adjusted(margin, 0, -margin, 0)
                                           .translated(view->viewport()->mapTo(view, QPoint()));
                    const QVariant align = index.data(Qt::TextAlignmentRole);
                    boxes << detail::lineBox(
                        window, view, QStringLiteral("%1[%2,%3]").arg(view->objectName()).arg(row).arg(column), text,
                        view->font(), align.isValid() ? Qt::Alignment(align.toInt()) : Qt::AlignLeft, cell);
                }
            }
        } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            // Menu bars grow with their items: only what is behind them matters.
            for (QAction *action : bar->actions()) {
                const QRect item = bar->actionGeometry(action).translated(bar->mapTo(window, QPoint()));
                boxes << TextBox{bar->objectName() + u':' + action->text(),
                                 action->text(),
                                 item,
                                 item,
                                 {},
                                 bar->font(),
                                 bar->isEnabled()};
            }
        } else if (auto *edit = qobject_cast<QTextEdit *>(w)) {
            // The view scrolls its text: only what is behind it matters.
            const QRect shown = edit->viewport()->geometry().translated(edit->mapTo(window, QPoint()));
            boxes << TextBox{edit->objectName(), edit->toPlainText(), shown, shown, {},
                             edit->font(),       edit->isEnabled()};
        }
    }
    return boxes;
}

// What is wrong with a text's place: wider or taller than its control.
inline QString fitFault(const TextBox &box)
{
    if (box.room.isNull())
        return {};
    if (box.layout.width() > box.room.width() || box.layout.left() < box.room.left()
        || box.layout.right() > box.room.right())
        return QStringLiteral("%1 \"%2\" is %3 px wide in %4")
            .arg(box.name, box.text)
            .arg(box.layout.width())
            .arg(box.room.width());
    if (box.ink.top() < box.room.top() || box.ink.bottom() > box.room.bottom())
        return QStringLiteral("%1 \"%2\" reaches rows %3-%4 of %5-%6")
            .arg(box.name, box.text)
            .arg(box.ink.top())
            .arg(box.ink.bottom())
            .arg(box.room.top())
            .arg(box.room.bottom());
    return {};
}

} // namespace textcheck
