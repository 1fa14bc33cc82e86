#include "platform/headless/run_store.h"

#include "engine/log.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace platform::headless {

RunStore::RunStore() {
    std::error_code ec;
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "runner-store-XXXXXX").string();
    if (!ec && mkdtemp(pattern.data())) {
        folder_ = pattern;
        temporary_ = true;
        store_ = std::make_unique<SqliteStore>(folder_ / kStoreFileName);
    } else {
        engine::log::error("No temporary folder for the run's store; it stays in memory");
        store_ = std::make_unique<SqliteStore>();
    }
}

RunStore::RunStore(const std::filesystem::path& file) {
    std::error_code ec;
    folder_ = std::filesystem::absolute(file, ec).parent_path();
    std::filesystem::create_directories(folder_, ec);
    store_ = std::make_unique<SqliteStore>(file);
}

RunStore::~RunStore() {
    store_.reset();  // closes the database before its folder goes
    if (temporary_) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

}  // namespace platform::headless
