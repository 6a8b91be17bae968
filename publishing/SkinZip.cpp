/*
 * Packs a skin's files into a zip held in memory and returns the archive's bytes. SkinZipBytes
 * opens an archive over a memory source, Add registers folders and files in it, zip_close writes
 * the result into that source, and ReadWhole copies it out. The order matters: until zip_close
 * succeeds the source holds no finished archive. Failures reported by libzip leave as ZipError.
 */
#include "publishing/SkinZip.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace kelvora {
namespace {

struct ZipError_ {
    ZipError_() { zip_error_init(&error); }
    ~ZipError_() { zip_error_fini(&error); }
    zip_error_t error;
};

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// The text belongs to the zip_error_t or its archive, so it is copied into the exception before
// unwinding frees either.
[[noreturn]] void Fail(const std::string& what, zip_error_t* error)
{
    throw ZipError(what + ": " + zip_error_strerror(error));
}

// Unix modes in the entries' external attributes, which unzip gives the files it makes;
// without them it takes 0666 and 0777 less the umask, and a umask of 0 would leave the skin
// writable by everyone. The MS-DOS folder bit goes with a folder's mode.
constexpr zip_uint32_t kFileAttributes = (S_IFREG | 0644u) << 16;
// Worked out: 040755 is 0x41ED, so a folder gets 0x41ED0010; a file's 0100644 gives 0x81A40000.
constexpr zip_uint32_t kFolderAttributes = ((S_IFDIR | 0755u) << 16) | 0x10u;

void Add(zip_t* archive, const std::string& folderName, const std::vector<SkinFile>& files)
{
    auto failed = [archive](const std::string& entry) { Fail("cannot add " + entry + " to the zip", zip_get_error(archive)); };
    auto withMode = [archive, &failed](zip_int64_t index, zip_uint32_t attributes, const std::string& entry) {
        // A negative index is a failed add passed straight in, so one check covers adding and
        // setting the mode.
        if (index < 0
            || zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, attributes)
                != 0)
            failed(entry);
    };
    withMode(zip_dir_add(archive, folderName.c_str(), ZIP_FL_ENC_UTF_8), kFolderAttributes, folderName);
    for (const std::string& folder : FoldersOf(files))
        withMode(zip_dir_add(archive, (folderName + "/" + folder).c_str(), ZIP_FL_ENC_UTF_8), kFolderAttributes, folder);
    for (const SkinFile& file : files) {
        // The 0 leaves the bytes with the caller: libzip reads them only in zip_close, so files
        // must live unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, file.bytes.data(), file.bytes.size(), 0);
        if (source == nullptr)
            failed(file.path);
        const zip_int64_t index = zip_file_add(archive, (folderName + "/" + file.path).c_str(), source, ZIP_FL_ENC_UTF_8);
        // A successful add takes over the source; after a failed one it is still ours to free.
        if (index < 0)
            zip_source_free(source);
        withMode(index, kFileAttributes, file.path);
    }
}

std::string ReadWhole(zip_source_t* source)
{
    zip_stat_t status;
    zip_stat_init(&status);
    if (zip_source_stat(source, &status) != 0 || !(status.valid & ZIP_STAT_SIZE))
        Fail("cannot read the zip back", zip_source_error(source));
    std::string bytes(status.size, '\0');
    if (zip_source_open(source) != 0)
        Fail("cannot read the zip back", zip_source_error(source));
    const zip_int64_t read = zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    // An error returns -1, which no size equals, so this catches it along with a short read.
    if (read != static_cast<zip_int64_t>(bytes.size()))
        Fail("cannot read the zip back", zip_source_error(source));
    return bytes;
}

}  // namespace

std::string SkinZipBytes(const std::vector<SkinFile>& files, const std::string& folderName)
{
    ZipError_ error;
    // The archive is made in memory: the file on disk is written by the writer that every
    // document goes through.
    std::unique_ptr<zip_source_t, SourceFree> source(zip_source_buffer_create(nullptr, 0, 0, &error.error));
    if (!source)
        Fail("cannot start a zip", &error.error);
    // Closing or discarding the archive drops one reference; this second one keeps the source
    // alive for ReadWhole.
    zip_source_keep(source.get());
    zip_t* archive = zip_open_from_source(source.get(), ZIP_TRUNCATE, &error.error);
    if (archive == nullptr)
        Fail("cannot start a zip", &error.error);
    try {
        Add(archive, folderName, files);
    } catch (...) {
        zip_discard(archive);
        throw;
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive allocated, and its message must be copied before
        // zip_discard frees it.
        const std::string message = zip_strerror(archive);
        zip_discard(archive);
        throw ZipError("cannot make the zip: " + message);
    }
    return ReadWhole(source.get());
}

}  // namespace kelvora
