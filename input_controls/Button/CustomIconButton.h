#pragma once

#include <QAbstractButton>

#include "Button/CustomIconButtonOptions.h"

namespace inputs {

class DelayedToolTip;

// The icon button of the tool bar, the side menu and the dialogs: an icon with
// an optional label beside or below it, a selected look (primary colour at
// 20 % behind a primary icon), an optional round badge at the top right and a
// tooltip after 1 s. Without onPressed it is disabled and its icon light grey.
class CustomIconButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CustomIconButton(CustomIconButtonOptions options, QWidget* parent = nullptr);

    // Rebuilds the button from new fields (the owner's rebuild).
    void setOptions(CustomIconButtonOptions options);
    const CustomIconButtonOptions& options() const { return _o; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The colour the icon is drawn in for the current state.
    QColor iconColor() const;
    // Where the badge is drawn, or an empty rectangle without a badge.
    QRectF badgeRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int iconExtent() const;
    QFont labelFont() const;
    QSize contentSize() const;

    CustomIconButtonOptions _o;
    bool _hovered = false;
};

}  // namespace inputs
