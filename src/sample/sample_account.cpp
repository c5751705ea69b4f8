#include "sample/sample_account.hpp"

namespace vanto::sample {

std::string_view account_panel_ui_texts() {
    return "ACCOUNT\tHESAP\r\nRedeem Points\tPuan Al\r\nTop Up\tBakiye Y\xC3\xBCkle\r\n"
           "Change Password\t\xC5\x9E" "ifre De\xC4\x9Fi\xC5\x9Ftir\r\nChange PIN\tPIN De\xC4\x9Fi\xC5\x9Ftir\r\n"
           "Reset PIN\tPIN S\xC4\xB1" "f\xC4\xB1rla\r\nChange E-Mail\tE-posta De\xC4\x9Fi\xC5\x9Ftir\r\n"
           "BACK\tGER\xC4\xB0\r\nSAVE\tKAYDET\r\nSecurity code\tG\xC3\xBCvenlik kodu\r\n";
}

}  // namespace vanto::sample
