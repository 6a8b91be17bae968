/*
 * Searches the folders of a PATH value for PHP and builds the full command that renders one page
 * layout of a skin. Nothing is started here: the result is plain data (program, arguments,
 * environment and working folder) that RunPhp later turns into a process. The tables at the top
 * hold the functions and classes PHP must do without. PreviewCommand passes both on as settings,
 * and PhpDisabledFunctions hands out the function table itself, so a caller sees the same list the
 * command uses. The searches and the command are separate steps, and PreviewCommand takes the
 * program's path as given, without checking that it exists.
 */
#include "preview/PhpCommand.h"

#include "generation/DocumentKind.h"

#include "preview/PreviewFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// clang-format off
constexpr std::string_view kDisabledFunctions[] = {
    // Programs and processes.
    "exec", "passthru", "shell_exec", "system", "proc_open", "popen", "proc_close", "proc_get_status", "proc_nice",
    "proc_terminate", "pcntl_fork", "pcntl_exec", "pcntl_waitpid", "pcntl_wait", "pcntl_signal",
    "pcntl_signal_get_handler", "pcntl_signal_dispatch", "pcntl_sigprocmask", "pcntl_sigwaitinfo",
    "pcntl_sigtimedwait", "pcntl_alarm", "pcntl_getpriority", "pcntl_setpriority", "pcntl_async_signals",
    "pcntl_unshare", "pcntl_rfork", "posix_kill", "posix_setuid", "posix_setgid", "posix_seteuid", "posix_setegid",
    "posix_setsid", "posix_setpgid", "posix_mkfifo", "posix_mknod", "dl", "putenv",
    // Network connections and look-ups.
    "fsockopen", "pfsockopen", "stream_socket_client", "stream_socket_server", "stream_socket_pair",
    "stream_socket_accept", "stream_socket_sendto", "socket_create", "socket_create_pair", "socket_create_listen",
    "socket_connect", "socket_bind", "socket_sendto", "curl_init", "curl_exec", "curl_multi_exec", "ftp_connect",
    "ftp_ssl_connect", "gethostbyname", "gethostbynamel", "gethostbyaddr", "dns_get_record", "dns_check_record",
    "checkdnsrr", "dns_get_mx", "getmxrr", "openlog", "syslog",
    // Mail.
    "mail", "mb_send_mail", "imap_mail",
    // Writing or changing files, and streams that could be written to.
    "fopen", "tmpfile", "tempnam", "fwrite", "fputs", "fputcsv", "fprintf", "vfprintf", "ftruncate",
    "flock", "fflush", "file_put_contents", "copy", "rename", "unlink", "mkdir", "rmdir", "touch", "chmod", "chown",
    "chgrp", "lchown", "lchgrp", "link", "symlink", "umask", "move_uploaded_file", "error_log", "gzopen", "gzwrite",
    "gzputs", "readgzfile", "session_start", "session_write_close", "session_commit", "session_save_path",
    "stream_context_set_default", "stream_wrapper_register", "stream_register_wrapper", "stream_wrapper_restore",
    "stream_filter_register",
    "set_include_path", "highlight_file", "show_source", "php_strip_whitespace", "readline_write_history",
    "image2wbmp", "imagepng", "imagejpeg", "imagegif", "imagewebp", "imagebmp", "imageavif", "imagewbmp",
    "imagexbm", "imagegd", "imagegd2", "xmlwriter_open_uri", "finfo_open", "sqlite_open", "shmop_open",
    "msg_get_queue", "sem_get", "shm_attach",
    // Every function of OpenSSL: a page needs none, and OpenSSL opens the files it is given
    // (a "config" option, PKCS#7 and CMS files) itself, past open_basedir.
    "openssl_x509_export_to_file", "openssl_x509_export", "openssl_x509_fingerprint", "openssl_x509_check_private_key",
    "openssl_x509_verify", "openssl_x509_parse", "openssl_x509_checkpurpose", "openssl_x509_read", "openssl_x509_free",
    "openssl_pkcs12_export_to_file", "openssl_pkcs12_export", "openssl_pkcs12_read", "openssl_csr_export_to_file",
    "openssl_csr_export", "openssl_csr_sign", "openssl_csr_new", "openssl_csr_get_subject",
    "openssl_csr_get_public_key", "openssl_pkey_new", "openssl_pkey_export_to_file", "openssl_pkey_export",
    "openssl_pkey_get_public", "openssl_get_publickey", "openssl_pkey_free", "openssl_free_key",
    "openssl_pkey_get_private", "openssl_get_privatekey", "openssl_pkey_get_details", "openssl_pbkdf2",
    "openssl_pkcs7_verify", "openssl_pkcs7_encrypt", "openssl_pkcs7_sign", "openssl_pkcs7_decrypt",
    "openssl_pkcs7_read", "openssl_cms_verify", "openssl_cms_encrypt", "openssl_cms_sign", "openssl_cms_decrypt",
    "openssl_cms_read", "openssl_private_encrypt", "openssl_private_decrypt", "openssl_public_encrypt",
    "openssl_public_decrypt", "openssl_error_string", "openssl_sign", "openssl_verify", "openssl_seal", "openssl_open",
    "openssl_get_md_methods", "openssl_get_cipher_methods", "openssl_get_curve_names", "openssl_digest",
    "openssl_encrypt", "openssl_decrypt", "openssl_cipher_iv_length", "openssl_cipher_key_length",
    "openssl_dh_compute_key", "openssl_pkey_derive", "openssl_random_pseudo_bytes", "openssl_spki_new",
    "openssl_spki_verify", "openssl_spki_export", "openssl_spki_export_challenge", "openssl_get_cert_locations",
    // Every function of libsodium and the password hashes, which libsodium or libargon2 make:
    // a page needs none, and they allocate as much memory as they are asked for, past
    // memory_limit.
    "password_hash", "password_verify", "password_needs_rehash",
    "sodium_crypto_aead_aes256gcm_is_available", "sodium_crypto_aead_aes256gcm_decrypt",
    "sodium_crypto_aead_aes256gcm_encrypt", "sodium_crypto_aead_aes256gcm_keygen",
    "sodium_crypto_aead_chacha20poly1305_decrypt", "sodium_crypto_aead_chacha20poly1305_encrypt",
    "sodium_crypto_aead_chacha20poly1305_keygen", "sodium_crypto_aead_chacha20poly1305_ietf_decrypt",
    "sodium_crypto_aead_chacha20poly1305_ietf_encrypt", "sodium_crypto_aead_chacha20poly1305_ietf_keygen",
    "sodium_crypto_aead_xchacha20poly1305_ietf_decrypt", "sodium_crypto_aead_xchacha20poly1305_ietf_keygen",
    "sodium_crypto_aead_xchacha20poly1305_ietf_encrypt", "sodium_crypto_auth", "sodium_crypto_auth_keygen",
    "sodium_crypto_auth_verify", "sodium_crypto_box", "sodium_crypto_box_keypair", "sodium_crypto_box_seed_keypair",
    "sodium_crypto_box_keypair_from_secretkey_and_publickey", "sodium_crypto_box_open", "sodium_crypto_box_publickey",
    "sodium_crypto_box_publickey_from_secretkey", "sodium_crypto_box_seal", "sodium_crypto_box_seal_open",
    "sodium_crypto_box_secretkey", "sodium_crypto_core_ristretto255_add", "sodium_crypto_core_ristretto255_from_hash",
    "sodium_crypto_core_ristretto255_is_valid_point", "sodium_crypto_core_ristretto255_random",
    "sodium_crypto_core_ristretto255_scalar_add", "sodium_crypto_core_ristretto255_scalar_complement",
    "sodium_crypto_core_ristretto255_scalar_invert", "sodium_crypto_core_ristretto255_scalar_mul",
    "sodium_crypto_core_ristretto255_scalar_negate", "sodium_crypto_core_ristretto255_scalar_random",
    "sodium_crypto_core_ristretto255_scalar_reduce", "sodium_crypto_core_ristretto255_scalar_sub",
    "sodium_crypto_core_ristretto255_sub", "sodium_crypto_kx_keypair", "sodium_crypto_kx_publickey",
    "sodium_crypto_kx_secretkey", "sodium_crypto_kx_seed_keypair", "sodium_crypto_kx_client_session_keys",
    "sodium_crypto_kx_server_session_keys", "sodium_crypto_generichash", "sodium_crypto_generichash_keygen",
    "sodium_crypto_generichash_init", "sodium_crypto_generichash_update", "sodium_crypto_generichash_final",
    "sodium_crypto_kdf_derive_from_key", "sodium_crypto_kdf_keygen", "sodium_crypto_pwhash",
    "sodium_crypto_pwhash_str", "sodium_crypto_pwhash_str_verify", "sodium_crypto_pwhash_str_needs_rehash",
    "sodium_crypto_pwhash_scryptsalsa208sha256", "sodium_crypto_pwhash_scryptsalsa208sha256_str",
    "sodium_crypto_pwhash_scryptsalsa208sha256_str_verify", "sodium_crypto_scalarmult",
    "sodium_crypto_scalarmult_ristretto255", "sodium_crypto_scalarmult_ristretto255_base", "sodium_crypto_secretbox",
    "sodium_crypto_secretbox_keygen", "sodium_crypto_secretbox_open",
    "sodium_crypto_secretstream_xchacha20poly1305_keygen", "sodium_crypto_secretstream_xchacha20poly1305_init_push",
    "sodium_crypto_secretstream_xchacha20poly1305_push", "sodium_crypto_secretstream_xchacha20poly1305_init_pull",
    "sodium_crypto_secretstream_xchacha20poly1305_pull", "sodium_crypto_secretstream_xchacha20poly1305_rekey",
    "sodium_crypto_shorthash", "sodium_crypto_shorthash_keygen", "sodium_crypto_sign", "sodium_crypto_sign_detached",
    "sodium_crypto_sign_ed25519_pk_to_curve25519", "sodium_crypto_sign_ed25519_sk_to_curve25519",
    "sodium_crypto_sign_keypair", "sodium_crypto_sign_keypair_from_secretkey_and_publickey",
    "sodium_crypto_sign_open", "sodium_crypto_sign_publickey", "sodium_crypto_sign_secretkey",
    "sodium_crypto_sign_publickey_from_secretkey", "sodium_crypto_sign_seed_keypair",
    "sodium_crypto_sign_verify_detached", "sodium_crypto_stream", "sodium_crypto_stream_keygen",
    "sodium_crypto_stream_xor", "sodium_crypto_stream_xchacha20", "sodium_crypto_stream_xchacha20_keygen",
    "sodium_crypto_stream_xchacha20_xor", "sodium_crypto_stream_xchacha20_xor_ic", "sodium_add", "sodium_compare",
    "sodium_increment", "sodium_memcmp", "sodium_memzero", "sodium_pad", "sodium_unpad", "sodium_bin2hex",
    "sodium_hex2bin", "sodium_bin2base64", "sodium_base642bin", "sodium_crypto_scalarmult_base",
    // These look a path up without open_basedir; chroot as root would move the process too.
    // glob() filters its matches by open_basedir, but tells "matches, all outside" (false) from
    // "no match" ([]), which spells out names outside by probing.
    "chroot", "stream_resolve_include_path", "glob",
    // The limits themselves.
    "ini_set", "ini_alter", "ini_restore", "set_time_limit", "ignore_user_abort",
};
// clang-format on

// Every class of SPL that stands for a file: SplFileInfo's getRealPath and getLinkTarget look
// paths up past open_basedir, and the iterators inherit them.
constexpr std::string_view kDisabledClasses =
    "SplFileInfo,DirectoryIterator,FilesystemIterator,RecursiveDirectoryIterator,GlobIterator,SplFileObject,"
    "SplTempFileObject";

// Builds the single value that disable_functions takes: the names separated by commas, with no
// spaces. "exec", "passthru" and "dl" become "exec,passthru,dl"; an empty list gives an empty
// string.
std::string Joined(std::span<const std::string_view> names)
{
    std::string joined;
    for (std::string_view name : names) {
        // Testing the text so far, not a position, puts a comma before each name except the first,
        // so none is left over at either end.
        if (!joined.empty())
            joined += ',';
        joined += name;
    }
    return joined;
}

// Tells whether path can be started as a program. Both tests follow symbolic links, so a "php"
// that links to a versioned binary counts by what it points to.
bool IsProgram(const fs::path& path)
{
    // With an error code the file test does not throw for a missing file or an unreadable folder;
    // it gives false, and the search moves on to the next folder.
    std::error_code error;
    // The file type is tested as well as the permission, because a folder named "php" usually has
    // its execute bit set too and would pass access() alone.
    return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

// The span points at a constant table that lives as long as the program, so callers may keep it
// without copying.
std::span<const std::string_view> PhpDisabledFunctions()
{
    return kDisabledFunctions;
}

// Tries the entries from left to right and returns the first match, as a shell would. For
// "/opt/bin::bin:/usr/bin" it looks for /opt/bin/php, skips the empty entry and the relative
// "bin", then looks for /usr/bin/php. The result is therefore an absolute path. That matters
// because RunPhp changes to the command's working folder before it executes the program, and a
// relative path would then be looked up there.
std::optional<fs::path> FindPhp(std::string_view pathVariable)
{
    while (true) {
        const std::size_t colon = pathVariable.find(':');
        // Without a colon the count is npos, and substr then takes all that is left, so the last
        // entry needs no case of its own.
        const std::string_view folder = pathVariable.substr(0, colon);
        // An empty entry means the current folder, which a preview never trusts.
        if (!folder.empty() && folder.front() == '/') {
            const fs::path candidate = fs::path(folder) / "php";
            if (IsProgram(candidate))
                return candidate;
        }
        // This comes after the look-up, so the last entry is still tried, and before the step
        // below, where npos + 1 would wrap to 0, remove nothing and repeat the same entry forever.
        if (colon == std::string_view::npos)
            return std::nullopt;
        // Drops the entry and its colon. After a trailing colon, as in "/usr/bin:", an empty text
        // is left; one more round skips it and ends the search.
        pathVariable.remove_prefix(colon + 1);
    }
}

std::optional<fs::path> FindPhp()
{
    // getenv gives null when PATH is not set, and a string_view must not be made from null, hence
    // the usual system folders instead. A PATH that is set but empty is kept as it is and finds
    // nothing.
    const char* path = std::getenv("PATH");
    return FindPhp(path ? path : "/usr/local/bin:/usr/bin:/bin");
}

// The order of the arguments matters: PHP's own options first, then the script after -f, then "--"
// and what the script itself is to receive. The command holds copies of the folder's paths, not
// the folder, so the folder must still be on disk when the command runs.
PhpCommand PreviewCommand(const fs::path& php, const PreviewFolder& folder, DocumentId layout)
{
    // Refused before anything is built, so a caller gets either a complete command or the
    // exception.
    if (!KindOf(layout).IsPageLayout())
        throw std::invalid_argument("Only a page layout can be previewed");
    const std::string layoutName(KindOf(layout).fileName);
    PhpCommand command;
    command.program = php.string();
    // Adds one setting as two separate arguments: memory_limit becomes "-d" and
    // "memory_limit=64M". RunPhp hands the arguments to execve one by one with no shell between,
    // so spaces in a folder's path need no shell quoting.
    auto set = [&](std::string_view name, std::string_view value) {
        command.arguments.push_back("-d");
        command.arguments.push_back(std::string(name) + "=" + std::string(value));
    };
    // No ini file: nothing of the system's PHP set-up (extensions, paths) reaches the run.
    command.arguments.push_back("-n");
    // A trailing slash makes it the folder itself, not every path that begins the same.
    set("open_basedir", folder.Root().string() + "/");
    set("disable_functions", Joined(kDisabledFunctions));
    set("disable_classes", kDisabledClasses);
    set("allow_url_fopen", "0");
    set("allow_url_include", "0");
    set("enable_dl", "0");
    set("file_uploads", "0");
    set("max_execution_time", std::to_string(kPhpTimeLimitSeconds));
    set("max_input_time", std::to_string(kPhpTimeLimitSeconds));
    set("memory_limit", kPhpMemoryLimit);
    // The layouts open every block with "<?".
    set("short_open_tag", "1");
    // Messages go to the error output as plain lines, each once, and the page alone to the output.
    set("display_errors", "stderr");
    set("display_startup_errors", "1");
    set("log_errors", "0");
    set("html_errors", "0");
    set("error_reporting", "-1");
    set("output_buffering", "0");
    // The script PHP runs is the portal file, not the layout; the layout's file name only reaches
    // it as an argument.
    command.arguments.push_back("-f");
    command.arguments.push_back(folder.PortalFile().string());
    // Ends PHP's own options, so the layout's name goes to the script as its first argument.
    command.arguments.push_back("--");
    command.arguments.push_back(layoutName);
    // This is the whole environment of the run: the caller's PATH, HOME and language settings do
    // not reach PHP.
    command.environment = {"LC_ALL=C"};
    // The command-line PHP stays in the folder it was started in, so a relative path in a script
    // begins at the same root that open_basedir allows.
    command.workingFolder = folder.Root();
    return command;
}

}  // namespace kelvora
