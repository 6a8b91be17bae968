#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvora {

// Where a skin is published: a skin folder under the portal's theme folder on an SFTP server,
// written sftp://USER@HOST[:PORT]/PATH/theme/NAME.
struct PublishTarget {
    std::string user;  // empty: the local user's name
    std::string host;
    int port = 22;
    bool portGiven = false;  // the address names the port; else the ssh config may
    std::string themeFolder;  // the server's path of the portal's theme folder, ".../theme"
    std::string name;  // the skin's folder in it, one folder name

    std::string LivePath() const { return themeFolder + "/" + name; }
    // The address again, as the person would write it.
    std::string Address() const;
};

// What is wrong with an address.
enum class TargetProblem {
    NotSftp,  // it does not begin with sftp://
    NoHost,
    BadPort,
    NoThemeFolder,  // the path does not end in theme/NAME
    BadName,  // NAME is empty, ".", "..", or holds a control character
    ControlCharacter,  // elsewhere in the address
    PasswordInAddress,  // USER:PASSWORD@: a password is asked for, never written down
};

class TargetError : public std::runtime_error {
public:
    TargetError(TargetProblem problem, std::string address);
    TargetProblem Problem() const { return problem_; }
    const std::string& AddressText() const { return address_; }

private:
    TargetProblem problem_;
    std::string address_;
};

// Reads an address. The path is the server's absolute path; "/~/" at its start stands for the
// login folder, as in ssh's own tools. %XX escapes are decoded. Throws TargetError.
PublishTarget ParsePublishTarget(std::string_view address);

// Whether two addresses name the same skin on the same server.
bool SameSkinAddress(const PublishTarget& one, const PublishTarget& other);

}  // namespace kelvora
