/*
 * Registers the test components' members under the names that data files, dumps and calls by name
 * use. Recorder's journal and onUpdate stay unregistered, so tests set them in code.
 */
#include "CoreTestComponents.h"

namespace coretest {

ENGINE_REGISTER(Recorder) { t.Field("label", &Recorder::label); }

ENGINE_REGISTER(Holder) {
    t.Field("count", &Holder::count).Range(0, 100);
    t.Field("speed", &Holder::speed);
    t.Field("title", &Holder::title);
    t.Field("offset", &Holder::offset);
    t.Field("tint", &Holder::tint);
    t.Field("numbers", &Holder::numbers);
    t.Field("target", &Holder::target);
    t.Field("partner", &Holder::partner);
    t.Field("points", &Holder::points);
    t.Method("Clear", &Holder::Clear);
}

}  // namespace coretest
