// The markers of a document. All of them are hf_markers.
#pragma once

#include <memory>
#include <vector>

#include "document/parts/hf_marker.h"
#include "heightfield/markers/markerset.h"

namespace mesaform {

class hf_markerset : public quorin::markerset {
public:
    const quorin::heightfield* hf = nullptr;  // handed to each marker that is appended

    // The markers as what they are. The list is a snapshot, so the set may be added to while it is walked.
    std::vector<hf_marker*> all() const;

    std::unique_ptr<quorin::marker> new_marker() const override;

    // A marker of another kind is replaced by a copy of ours.
    hf_marker& append(std::unique_ptr<quorin::marker> added) override;

protected:
    std::unique_ptr<quorin::markerset_parser_context> new_parser_context() override;
};

}  // namespace mesaform
