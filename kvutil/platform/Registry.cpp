#include "kvutil/platform/Registry.h"

#include <cerrno>
#include <filesystem>
#include <functional>

#include "kvutil/platform/private/FileAccess.h"
#include "kvutil/platform/private/Hive.h"
#include "kvutil/platform/private/MachineValues.h"
#include "kvutil/platform/private/SpecialFolders.h"

namespace fs = std::filesystem;

namespace Korva::Platform {

/// A root, or the start of an `OpenedKey`.
struct RegistryKey {
    const char* fileName;
    HKEY root = nullptr;  ///< null in a root
};

namespace {

struct OpenedKey : RegistryKey {
    std::wstring path;
    bool writable;
};

constexpr RegistryKey kCurrentUser{"HKEY_CURRENT_USER.json"};
constexpr RegistryKey kLocalMachine{"HKEY_LOCAL_MACHINE.json"};
constexpr RegistryKey kUsers{"HKEY_USERS.json"};
constexpr RegistryKey kCurrentConfig{"HKEY_CURRENT_CONFIG.json"};
constexpr RegistryKey kClassesRoot{"HKEY_CLASSES_ROOT.json"};

constexpr const char* kSettingsFolder = "korva";
constexpr fs::perms kPrivate = fs::perms::owner_all;
constexpr std::size_t kMaxFileSize = 64 << 20;

OpenedKey Describe(HKEY key) {
    if (key->root != nullptr) return *static_cast<const OpenedKey*>(key);
    return {{key->fileName, key}, {}, true};
}

OpenedKey Subkey(HKEY parent, std::wstring_view path, bool writable) {
    OpenedKey key = Describe(parent);
    key.path.append(L"\\").append(path);
    key.writable = writable;
    return key;
}

/// Empty for a user without a home folder.
fs::path HiveFile(const OpenedKey& key) {
    const fs::path name = fs::path(kSettingsFolder) / key.fileName;
    if (key.root == &kCurrentUser) {
        const fs::path folder = UserConfigFolder();
        return folder.empty() ? folder : folder / name;
    }
    for (const fs::path& folder : MachineConfigFolders()) {
        std::error_code error;
        if (fs::exists(folder / name, error)) return folder / name;
    }
    return MachineConfigFolder() / name;
}

std::optional<Hive> ReadHive(const fs::path& file) {
    const std::optional<std::string> json = ReadWholeFile(file, kMaxFileSize);
    return json ? Hive::Parse(*json) : std::nullopt;
}

/// Offers `visit` the stored hive and then, for the machine, what the running system supplies,
/// until it gives true.
bool SearchHive(const OpenedKey& key, const std::function<bool(const Hive&)>& visit) {
    return visit(ReadHive(HiveFile(key)).value_or(Hive())) ||
           (key.root == &kLocalMachine && visit(MachineValues()));
}

/// The hive of a file that may be replaced: an empty one if there is no file yet.
std::optional<Hive> ReadHiveToChange(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (status.type() == fs::file_type::not_found) return Hive();
    if (IsMarkedReadOnly(status.permissions()) || !MayWrite(file)) return std::nullopt;
    return ReadHive(file);
}

/// Creates the folders on the way that are missing, each with `permissions` if they are given.
void MakeFolders(const fs::path& folder, const fs::perms* permissions) {
    if (folder.empty() || IsFolder(folder)) return;
    if (folder.has_relative_path()) MakeFolders(folder.parent_path(), permissions);
    MakeFolder(folder, permissions);
}

/// Reads, changes and replaces a hive's file under its lock. `change` gives whether it changed
/// anything. The user's hive is for the user's eyes only; the machine's is for every user to read.
bool ChangeHive(const OpenedKey& key, const std::function<bool(Hive&)>& change) {
    fs::path file = HiveFile(key);
    if (file.empty()) return false;

    const bool isPrivate = key.root == &kCurrentUser;
    const fs::perms allowed = isPrivate ? kPrivate : fs::perms::all;
    MakeFolders(file.parent_path(), isPrivate ? &kPrivate : nullptr);
    std::error_code error;
    file = fs::weakly_canonical(file, error);  // a user may keep the file elsewhere, behind a link
    if (error) return false;

    const FileLock lock(file.native() + ".lock", kDefaultFilePermissions & allowed);
    std::optional<Hive> hive = lock.IsHeld() ? ReadHiveToChange(file) : std::nullopt;
    if (!hive) return false;
    if (!change(*hive)) return true;

    const std::string json = hive->ToJson();
    return json.size() <= kMaxFileSize &&
           ReplaceFile(file, json, file.native() + ".new", fs::perms::none, allowed);
}

}  // namespace

UniqueKey OpenKey(HKEY parent, std::wstring_view path) {
    if (parent == nullptr) return nullptr;
    const OpenedKey key = Subkey(parent, path, false);
    const bool exists = SearchHive(key, [&](const Hive& hive) { return hive.HasKey(key.path); });
    return UniqueKey(exists ? new OpenedKey(key) : nullptr);
}

UniqueKey CreateKey(HKEY parent, std::wstring_view path) {
    if (parent == nullptr) return nullptr;
    const OpenedKey key = Subkey(parent, path, true);
    const bool exists = ChangeHive(key, [&](Hive& hive) { return hive.AddKey(key.path); });
    return UniqueKey(exists ? new OpenedKey(key) : nullptr);
}

std::optional<RegistryValue> QueryValue(HKEY key, std::wstring_view name) {
    if (key == nullptr) return std::nullopt;
    const OpenedKey opened = Describe(key);
    std::optional<RegistryValue> value;
    SearchHive(opened, [&](const Hive& hive) {
        if (const RegistryValue* found = hive.Find(opened.path, name)) value = *found;
        return value.has_value();
    });
    return value;
}

bool SetValue(HKEY key, std::wstring_view name, const RegistryValue& value) {
    if (key == nullptr) return false;
    const OpenedKey opened = Describe(key);
    return opened.writable &&
           ChangeHive(opened, [&](Hive& hive) { return hive.Set(opened.path, name, value); });
}

}  // namespace Korva::Platform

constinit const HKEY HKEY_CURRENT_USER = &Korva::Platform::kCurrentUser;
constinit const HKEY HKEY_LOCAL_MACHINE = &Korva::Platform::kLocalMachine;
constinit const HKEY HKEY_USERS = &Korva::Platform::kUsers;
constinit const HKEY HKEY_CURRENT_CONFIG = &Korva::Platform::kCurrentConfig;
constinit const HKEY HKEY_CLASSES_ROOT = &Korva::Platform::kClassesRoot;

int RegCloseKey(HKEY key) {
    if (key == nullptr) return EBADF;
    if (key->root != nullptr) delete static_cast<const Korva::Platform::OpenedKey*>(key);
    return ERROR_SUCCESS;
}
