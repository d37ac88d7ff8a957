// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where the client area of a window goes so that its frame, the client area plus the window
// manager's decoration, is centred in the available area. Odd leftovers go right and down.
QPoint CentredClientPosition(const QRect& available, const QSize& client, const QMargins& frame);

// Centres the frame of a top-level window on the primary screen's available area. Call it between
// the creation of the native window and its mapping (from showEvent), so that the window appears
// in its place rather than jumping there: on X11 the window manager is asked for the frame it will
// draw (_NET_REQUEST_FRAME_EXTENTS) before the window is mapped.
void CentreOnScreen(QWidget* window);
