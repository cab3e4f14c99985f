/*
 * Creates an object's anchor on first request and clears its back pointer at teardown, so weak
 * references read null.
 */
#include "engine/core/Object.h"

namespace engine {

Object::~Object() { ReleaseAnchor(); }

const std::shared_ptr<ObjectAnchor>& Object::anchor() {
    if (!anchor_) {
        anchor_ = std::make_shared<ObjectAnchor>();
        anchor_->object = this;
    }
    return anchor_;
}

void Object::ReleaseAnchor() {
    if (anchor_) anchor_->object = nullptr;
}

}  // namespace engine
