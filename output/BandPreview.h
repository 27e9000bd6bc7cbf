#pragma once

#include <QString>

#include <functional>

class QWidget;
class TBandLayout;
class TRowSource;

// The print preview of a band layout: maximised, zoomed to show the whole page, printing from its own
// button; returns when the preview is closed.
namespace BandPreview {

void show(const TBandLayout& layout, TRowSource& rows, const QString& title, QWidget* parent = nullptr);

// Tests: shown previews go here instead of a window (an empty function gives the window back).
using Presenter = std::function<void(const TBandLayout&, TRowSource&, const QString&)>;
void setPresenter(Presenter presenter);

} // namespace BandPreview
