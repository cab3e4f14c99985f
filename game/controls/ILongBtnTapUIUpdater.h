// Shows the progress of a long-tap button's hold, 0 at rest to 1 when complete.
#pragma once

namespace game {

class ILongBtnTapUIUpdater {
public:
    virtual ~ILongBtnTapUIUpdater() = default;
    virtual void SetValue(float val) = 0;
};

}  // namespace game
