#include "support/engine_fixture.h"

#include <atomic>
#include <random>

namespace testing_support {

TempContent::TempContent() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() /
            ("runner-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
}

TempContent::~TempContent() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void TempContent::write(const std::string& relative, const std::string& text) const {
    auto file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void EngineTest::start(const std::filesystem::path& contentRoot) {
    engine.reset();
    engine::EngineOptions options;
    if (!contentRoot.empty()) options.contentRoot = contentRoot;
    engine = std::make_unique<engine::Engine>(platform.services(), options);
}

}  // namespace testing_support
