// Native callbacks as the host activity sends them ("Category_Result", data, value), through the bridge
// into a running root scene, the receiver that splits the names.
#include "FuzzInput.h"
#include "core/VelmGlobalData.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "framework/RootScene.h"
#include "host/GameComposition.h"
#include "platform/NativeCallBacker.h"
#include "support/Harness.h"

#include <cstdlib>
#include <memory>

namespace {

// One headless director and root scene for the process: building them per input would be all the
// fuzzer measured.
void startRootScene() {
    FuzzInput::silenceLog();
    std::string folder = engine::TemporaryFolder::create("orvanta-fuzz-callback").value_or("/tmp");
    engine::DataFolder::setOverride(folder);
    engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_RESOURCES);
    static auto harness = std::make_unique<testing_support::Harness>(engine::Size(540, 960));
    RootScene::setHooks(GameComposition::createRootHooks());
    harness->getScene()->addChild(RootScene::create());
    harness->step();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = (startRootScene(), true);
    (void)started;
    FuzzInput input(data, size);
    int value = input.takeInt();
    std::string name = input.takeText('\0');
    std::string text = input.takeRest();
    NativeCallBacker::onSingletonCallBack(NativeCallBacker::getCallBackObjNumber(), name.c_str(),
                                          text.c_str(), value);
    engine::Director::getInstance()->mainLoop();
    return 0;
}
