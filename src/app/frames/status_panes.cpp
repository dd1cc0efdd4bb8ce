/*
 * Builds the panes at the right end of a status bar and refreshes them on request. The constructor
 * creates the labels once, and update() then rewrites the size text from the active document and
 * greys or ungreys the lock labels. The size text comes from a free function that needs just a
 * document state, so it can be used without any pane. Nothing here watches for changes: the panes
 * show what held at the last update().
 */
#include "app/frames/status_panes.h"

#include <QLabel>
#include <QStatusBar>

#include "document/doc.h"
#include "document/open_documents.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "platform/input/lock_keys.h"
#include "settings/prefs.h"
#include "ui/ui_text.h"

namespace mesaform {
namespace {

std::string number(double value) {
    return quorin::format_number(value, 2, ',');
}

// The label of the unit in which the values are to be shown, which they are converted to.
std::string display_unit(const quorin::measurement::unit& unit, std::span<double> values) {
    return std::string((preferences().measures.use_large_units ? promote_unit(unit, values) : unit).abbreviation);
}

QLabel* add_pane(QStatusBar& bar, const char* text) {
    auto* pane = new QLabel(text);
    pane->setContentsMargins(4, 0, 4, 0);
    bar.addPermanentWidget(pane);
    return pane;
}

}  // namespace

std::string size_pane_text(const doc_state& state) {
    const quorin::heightfield& hf = state.hf;
    const quorin::heightfield_coordsys& system = *state.coordsys();
    // The cast makes the subtraction run in double.
    const double raw_span = static_cast<double>(hf.current_max()) - hf.current_min();

    // 256 points have 255 gaps between them, so a spacing of 10 gives 2550. The spacing may be
    // negative, hence abs. Both extents go to display_unit together and so share one unit.
    std::array ground{(hf.width() - 1) * std::abs(system.spacing_x()),
                      (hf.breadth() - 1) * std::abs(system.spacing_z())};
    std::array span{system.elevation()->to_real_span(raw_span)};
    // Both calls must come before the numbers are formatted, since they may convert ground and
    // span in place.
    const std::string ground_unit = display_unit(system.linear_unit(), ground);
    const std::string span_unit = display_unit(system.elevation()->units(), span);

    // The ground unit is printed only when it differs from the height's: "(2 x 2 km x 40 m)", but
    // "(255 x 255 x 40 m)".
    return quorin::format_text("%d x %d x %s px (%s x %s%s x %s %s)", hf.width(), hf.breadth(),
                               number(raw_span).c_str(), number(ground[0]).c_str(), number(ground[1]).c_str(),
                               (ground_unit == span_unit ? "" : ' ' + ground_unit).c_str(), number(span[0]).c_str(),
                               span_unit.c_str());
}

status_panes::status_panes(QStatusBar& bar)
    : size_(add_pane(bar, "")), locks_{add_pane(bar, "CAPS"), add_pane(bar, "NUM"), add_pane(bar, "SCRL")} {
    size_->setObjectName("Document size");
}

void status_panes::update() {
    const doc* document = get_active_document();
    size_->setText(document ? quorin::to_qt(size_pane_text(*document)) : QString());

    const quorin::lock_keys keys = quorin::read_lock_keys();
    locks_[0]->setEnabled(keys.caps);
    locks_[1]->setEnabled(keys.num);
    locks_[2]->setEnabled(keys.scroll);
}

}  // namespace mesaform
