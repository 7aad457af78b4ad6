#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "address/hote.hpp"
#include "address/normalisation.hpp"
#include "address/origine.hpp"
#include "address/url.hpp"

namespace brindex {
namespace {

// Scheme, user, password, host (an IPv6 literal in brackets), port, path, query, fragment;
// "-" for an absent one, so that it differs from an empty one.
std::string composants(const std::optional<Url>& url) {
    if (!url) return "(refusée)";
    const auto o = [](const std::optional<std::string>& c) { return c ? *c : "-"; };
    return url->scheme() + "|" + o(url->utilisateur()) + "|" + o(url->motDePasse()) + "|" +
           (url->hoteEstIPv6() ? "[" + url->hote() + "]" : url->hote()) + "|" +
           (url->port() ? std::to_string(*url->port()) : "-") + "|" + url->chemin() + "|" +
           o(url->requete()) + "|" + o(url->fragment());
}

TEST(Url, DecoupeChaqueComposantOuRefuseEtAjouteAuChemin) {
    // clang-format off
    // As typed (true) or as the engine reports it (false), the URL, its components.
    const std::tuple<bool, const char*, const char*> table[] = {
        {true, "HTTPS://marie:secret@Wiki.Example:8443/a/b%20c?x=1&y#haut", "HTTPS|marie|secret|Wiki.Example|8443|/a/b%20c|x=1&y|haut"},
        {true, "https://h", "https|-|-|h|-||-|-"},
        {true, "https://@h:?#", "https||-|h|-|||"},  // an empty port counts as none
        {true, "http://[fe80::1:2]:8080/x", "http|-|-|[fe80::1:2]|8080|/x|-|-"},
        {true, "http://[::ffff:192.0.2.1]/", "http|-|-|[::ffff:192.0.2.1]|-|/|-|-"},
        {true, "http://[v1.abc]/", "http|-|-|[v1.abc]|-|/|-|-"},
        // The engine leaves characters unescaped; they are escaped, a "%" without its digits too.
        {false, "https://h/a|b^c/\xC3\xA9t\xC3\xA9?q={x}#f#g", "https|-|-|h|-|/a%7Cb%5Ec/%C3%A9t%C3%A9|q=%7Bx%7D|f%23g"},
        {false, "https://h/100%", "https|-|-|h|-|/100%25|-|-"},
        {false, "https://h/%41", "https|-|-|h|-|/%41|-|-"},
    };
    // clang-format on
    for (const auto& [tape, texte, attendu] : table) {
        EXPECT_EQ(composants(tape ? Url::analyser(texte) : Url::depuisMoteur(texte)), attendu);
    }
    // What RFC 3986 refuses.
    // clang-format off
    for (const char* texte : {
             "https://intra net", "https://intranet/a b", "https://intranet/%", "https://intranet/%4",
             "https://intranet/%zz", "http://[::1", "http://[::1]x", "http://[1:2:3:4:5:6:7:8:9]",
             "http://[::1::2]", "http://[12345::]", "https://intranet:8a", "https://intranet:-1",
             "https://h:1:2", "https://intra<net", "https://intranet/a|b", "https://intranet/\xC3\xA9",
             "https://intranet/#a#b", "//intranet", "intranet", "1http://x", "", ":",
             "https://a@b@c", "https://h:99999999999999999999"}) {
        // clang-format on
        EXPECT_FALSE(Url::analyser(texte)) << texte;
    }
    // clang-format off
    // Adding a component to the path.
    const std::pair<const char*, const char*> composes[] = {
        {"https://h", "https://h/health"}, {"https://h/", "https://h/health"}, {"https://h:8080/wiki", "https://h:8080/wiki/health"},
        {"https://h/wiki/", "https://h/wiki/health"}, {"https://h/wiki?#", "https://h/wiki/health?#"}};
    // clang-format on
    for (const auto& [url, attendue] : composes) {
        EXPECT_EQ(Url::analyser(url)->avecComposant("health").texte(), attendue);
    }
}

TEST(Origine, SchemeHoteCanoniqueEtPortDUneUrl) {
    // clang-format off
    // URL, its origin's scheme, host and port; nothing for a URL without an origin.
    const std::pair<const char*, const char*> origines[] = {
        {"https://Intranet:443/a", "https intranet 443"}, {"HTTPS://INTRANET", "https intranet 443"},
        {"http://intranet:443", "http intranet 443"}, {"http://intranet", "http intranet 80"},
        {"http://intranet:99999", "http intranet 99999"}, {"https://intranet./", "https intranet. 443"},
        {"https://u:p@h/x?y#z", "https h 443"}, {"http://[::1]:8080/", "http ::1 8080"},
        {"http://127.1:8080/x", "http 127.0.0.1 8080"}, {"https://[0:0:0:0:0:0:0:1]/", "https ::1 443"},
        {"http://1.2.3.256/", ""}, {"http://[v1.abc]/", ""}, {"about:blank", ""}, {"data:text/plain,x", ""},
        {"blob:https://h/1", ""}, {"file:///etc/hosts", ""}, {"mailto:a@b", ""}, {"https://", ""},
        {"http:intranet", ""}, {"pas une url", ""}};
    // clang-format on
    for (const auto& [url, attendue] : origines) {
        const auto o = Origine::depuis(std::string_view(url));
        EXPECT_EQ(o ? o->scheme() + " " + o->host() + " " + std::to_string(o->port()) : "",
                  attendue)
            << url;
    }
}

// Each case: a host as written (an IPv6 literal in brackets), then the host as the engine
// writes it; a host alone is one the engine refuses. After ours come the hosts of http(s)
// inputs from the web-platform-tests URL suite, with the hostname it expects.
TEST(HoteCanonique, CommeLeMoteurLEcrit) {
    for (const std::string_view cas :
         {"127.1 127.0.0.1", "0x7f.0.0.1 127.0.0.1", "2130706433 127.0.0.1",
          "127.0.0.%31 127.0.0.1", "127.0.0.1. 127.0.0.1", "1.2.3.256", "09.1.1.1",
          "Intra%4Eet. intranet.", "", "caf%C3%A9.example", "a%7Bb a{b", "[0:0:0:0:0:0:0:1] [::1]",
          "[1:0:0:2:0:0:0:3] [1:0:0:2::3]", "[1:0:0:2:0:0:3:4] [1::2:0:0:3:4]",
          "[0001:DB8::] [1:db8::]", "[1:2:3:4:5:6:7:0] [1:2:3:4:5:6:7:0]",
          "[::FFFF:192.0.2.1] [::ffff:c000:201]", "[::127.0.0.01]", "[v1.abc]", "[]",
          // web-platform-tests
          "ExAmPlE.CoM example.com", "192.0x00A80001 192.168.0.1",
          "%30%78%63%30%2e%30%32%35%30.01%2e 192.168.0.1", "192.168.0.257",
          "192.168.257 192.168.1.1", "192.168.257.com 192.168.257.com", "999999999 59.154.201.255",
          "4294967296", "0xffffffff 255.255.255.255", "0xffffffff1", "0x.0x.0 0.0.0.0", "256.0.0.1",
          "0X7F.0.0.0X7G 0x7f.0.0.0x7g", "1.2.3.4.5.", "0..0x300", "1.2.3.08", "foo.0x4",
          "foo.09.. foo.09..", "0999999999999999999", "foo.0XFfFfFfFfFfFfFfFfFfAcE123", ".. ..",
          "%25", "hello%00", "example.com%80", "[1:0::] [1::]", "[::127.0.0.1] [::7f00:1]",
          "[0:0:0:0:0:0:13.1.68.3] [::d01:4403]", "[0:1:0:1:0:1:0:1] [0:1:0:1:0:1:0:1]",
          "[0:1:2:3:4:5:6:7:8]", "[0::0::0]", "[0:0:]", "[0:1.00.0.0.0]", "[0:1.290.0.0.0]",
          "[::1.2.3.4x]", "[:]"}) {
        const auto espace = std::min(cas.find(' '), cas.size());
        const auto ecrit = cas.substr(0, espace);
        const auto moteur =
            espace < cas.size() ? std::optional(std::string(cas.substr(espace + 1))) : std::nullopt;
        const bool ipv6 = ecrit.starts_with('[');
        const auto hote = hoteCanonique(ipv6 ? ecrit.substr(1, ecrit.size() - 2) : ecrit, ipv6);
        EXPECT_EQ(hote && ipv6 ? "[" + *hote + "]" : hote, moteur) << cas;
    }
}

// The URL's text, or "(rien)" when the text is no space address.
std::string normalisee(const std::string& saisi) {
    const auto url = normaliserAdresse(saisi);
    return url ? url->texte() : "(rien)";
}

TEST(Normalisation, SansSchemeHttpsSaufHoteLocalOuPriveEtRienSansAdresseDEspace) {
    for (const std::string s : {"intranet:8080/wiki/", "203.0.113.10", "[fd00::5]",
                                "intranet:65535", "intranet/?", "intranet/#", "intranet:"}) {
        EXPECT_EQ(normalisee(s), "https://" + s);
    }
    for (const std::string s :
         {"localhost:3000", "LocalHost", "127.0.0.1", "192.168.1.10:8080/app", "[::1]:8080"}) {
        EXPECT_EQ(normalisee(s), "http://" + s);
    }
    // Only the exact "::1" gets brackets; a typed scheme is kept as typed.
    EXPECT_EQ(normalisee("::1"), "http://[::1]");
    EXPECT_EQ(normalisee("http://203.0.113.10"), "http://203.0.113.10");
    EXPECT_EQ(normalisee("HTTPS://intranet"), "HTTPS://intranet");
    for (const std::string s :
         {"  intranet  ", "\t\nintranet\r\n", "\xC2\xA0intranet\xE3\x80\x80", "\xC2\x85intranet"}) {
        EXPECT_EQ(normalisee(s), "https://intranet") << s;
    }
    // No space address, nothing; "://" anywhere means a scheme was typed ("intranet/a://b").
    for (const std::string s :
         {"", "  \n\t \r\n ", "ftp://intranet", "https://", "intranet/recherche?q=x",
          "intranet/page#haut", "intranet:0", "intranet:70000", "intranet/a://b", "::1/x", "[::1",
          "marie@intranet", "https://marie:secret@intranet", "intra net", "intranet/%zz",
          "http://intranet:99999999999999999999999", "javascript://intranet"}) {
        EXPECT_EQ(normalisee(s), "(rien)") << s;
    }
    // The hosts that get http: the machine itself, multicast-DNS names, private IPv4.
    for (const char* h : {"localhost", "LOCALHOST", "[::1]", "::1", "imprimante.local",
                          "Imprimante.LOCAL", "10.0.0.1", "127.8.9.10", "172.16.0.0", "172.31.0.0",
                          "192.168.0.1", "a.10.b.0.0.1", "+10.0.0.1", "10..0.0.1", "10.+-1.0.0.1",
                          "99999999999999999999.10.0.0.1", "10.0.0.1.intranet"}) {
        EXPECT_TRUE(estHoteLocalOuPrive(h)) << h;
    }
    for (const char* h :
         {"local", "localhost.", "wiki.localhost", "172.15.0.0", "172.32.0.0", "192.167.0.1",
          "169.254.1.1", "100.64.0.1", "0.0.0.0", "fe80::1", "fd00::5", "10.0.0.256", "10.0.0",
          "10.0.0.1.5", "-1.0.0.1", "10.0.0.99999999999999999999", "", "[]", "intranet"}) {
        EXPECT_FALSE(estHoteLocalOuPrive(h)) << h;
    }
}

}  // namespace
}  // namespace brindex
