#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "address/hote.hpp"
#include "address/origine.hpp"
#include "address/url.hpp"

namespace brindex {
namespace {

TEST(Url, DecoupeChaqueComposant) {
    const auto url = Url::analyser("HTTPS://marie:secret@Wiki.Example:8443/a/b%20c?x=1&y#haut");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "HTTPS");
    EXPECT_EQ(url->utilisateur(), "marie");
    EXPECT_EQ(url->motDePasse(), "secret");
    EXPECT_EQ(url->hote(), "Wiki.Example");
    EXPECT_EQ(url->port(), 8443);
    EXPECT_EQ(url->chemin(), "/a/b%20c");
    EXPECT_EQ(url->requete(), "x=1&y");
    EXPECT_EQ(url->fragment(), "haut");
}

TEST(Url, DistingueAbsentEtVide) {
    const auto sans = Url::analyser("https://h");
    ASSERT_TRUE(sans);
    EXPECT_FALSE(sans->requete());
    EXPECT_FALSE(sans->fragment());
    EXPECT_FALSE(sans->port());
    EXPECT_FALSE(sans->utilisateur());
    const auto vides = Url::analyser("https://@h:?#");
    ASSERT_TRUE(vides);
    EXPECT_EQ(vides->requete(), "");
    EXPECT_EQ(vides->fragment(), "");
    EXPECT_EQ(vides->utilisateur(), "");
    EXPECT_FALSE(vides->port()) << "an empty port counts as none";
}

TEST(Url, LitteralIPv6SansCrochets) {
    const auto url = Url::analyser("http://[fe80::1:2]:8080/x");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->hote(), "fe80::1:2");
    EXPECT_TRUE(url->hoteEstIPv6());
    EXPECT_EQ(url->port(), 8080);
    EXPECT_TRUE(Url::analyser("http://[::ffff:192.0.2.1]/"));
    EXPECT_TRUE(Url::analyser("http://[v1.abc]/"));
}

class UrlRefusee : public testing::TestWithParam<std::string> {};
TEST_P(UrlRefusee, ParLeParseur) {
    EXPECT_FALSE(Url::analyser(GetParam())) << GetParam();
}
INSTANTIATE_TEST_SUITE_P(
    CeQueRfc3986Refuse, UrlRefusee,
    testing::Values("https://intra net", "https://intranet/a b", "https://intranet/%",
                    "https://intranet/%4", "https://intranet/%zz", "http://[::1", "http://[::1]x",
                    "http://[1:2:3:4:5:6:7:8:9]", "http://[::1::2]", "http://[12345::]",
                    "https://intranet:8a", "https://intranet:-1", "https://h:1:2",
                    "https://intra<net", "https://intranet/a|b", "https://intranet/\xC3\xA9",
                    "https://intranet/#a#b", "//intranet", "intranet", "1http://x", "", ":",
                    "https://a@b@c", "https://h:99999999999999999999"));

TEST(Url, AjouteUnComposantAuChemin) {
    const auto health = [](const char* texte) {
        return Url::analyser(texte)->avecComposant("health").texte();
    };
    EXPECT_EQ(health("https://h"), "https://h/health");
    EXPECT_EQ(health("https://h/"), "https://h/health");
    EXPECT_EQ(health("https://h:8080/wiki"), "https://h:8080/wiki/health");
    EXPECT_EQ(health("https://h/wiki/"), "https://h/wiki/health");
    EXPECT_EQ(health("https://h/wiki?#"), "https://h/wiki/health?#");
}

TEST(Url, DepuisMoteurEchappeCeQueLeMoteurLaisse) {
    const auto url = Url::depuisMoteur("https://h/a|b^c/\xC3\xA9t\xC3\xA9?q={x}#f#g");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->hote(), "h");
    EXPECT_EQ(url->chemin(), "/a%7Cb%5Ec/%C3%A9t%C3%A9");
    EXPECT_EQ(url->requete(), "q=%7Bx%7D");
    EXPECT_EQ(url->fragment(), "f%23g");
    EXPECT_EQ(Url::depuisMoteur("https://h/100%")->chemin(), "/100%25");
    EXPECT_EQ(Url::depuisMoteur("https://h/%41")->chemin(), "/%41");
}

struct CasOrigine {
    std::string url;
    std::optional<std::string> scheme;
    std::string host;
    std::int64_t port;
    friend std::ostream& operator<<(std::ostream& o, const CasOrigine& c) { return o << c.url; }
};

class FormeOrigine : public testing::TestWithParam<CasOrigine> {};
TEST_P(FormeOrigine, DepuisUneUrl) {
    const auto& cas = GetParam();
    const auto origine = Origine::depuis(std::string_view(cas.url));
    if (!cas.scheme) {
        EXPECT_FALSE(origine) << cas.url;
        return;
    }
    ASSERT_TRUE(origine) << cas.url;
    EXPECT_EQ(origine->scheme(), *cas.scheme);
    EXPECT_EQ(origine->host(), cas.host);
    EXPECT_EQ(origine->port(), cas.port);
}
INSTANTIATE_TEST_SUITE_P(
    Origines, FormeOrigine,
    testing::Values(CasOrigine{"https://Intranet:443/a", "https", "intranet", 443},
                    CasOrigine{"https://intranet/b", "https", "intranet", 443},
                    CasOrigine{"http://intranet:443", "http", "intranet", 443},
                    CasOrigine{"http://intranet", "http", "intranet", 80},
                    CasOrigine{"http://intranet:8080", "http", "intranet", 8080},
                    CasOrigine{"http://intranet:99999", "http", "intranet", 99999},
                    CasOrigine{"HTTPS://INTRANET", "https", "intranet", 443},
                    CasOrigine{"https://intranet./", "https", "intranet.", 443},
                    CasOrigine{"https://u:p@h/x?y#z", "https", "h", 443},
                    CasOrigine{"http://[::1]:8080/", "http", "::1", 8080},
                    CasOrigine{"http://127.0.0.%31/", "http", "127.0.0.1", 80},
                    CasOrigine{"https://[0:0:0:0:0:0:0:1]/", "https", "::1", 443},
                    CasOrigine{"http://1.2.3.256/", std::nullopt, "", 0},
                    CasOrigine{"http://[v1.abc]/", std::nullopt, "", 0},
                    CasOrigine{"about:blank", std::nullopt, "", 0},
                    CasOrigine{"data:text/plain,x", std::nullopt, "", 0},
                    CasOrigine{"blob:https://h/1", std::nullopt, "", 0},
                    CasOrigine{"file:///etc/hosts", std::nullopt, "", 0},
                    CasOrigine{"mailto:a@b", std::nullopt, "", 0},
                    CasOrigine{"https://", std::nullopt, "", 0},
                    CasOrigine{"http:intranet", std::nullopt, "", 0},
                    CasOrigine{"pas une url", std::nullopt, "", 0}));

TEST(Origine, EgaliteSurLesTroisChamps) {
    const auto o = [](const char* u) { return Origine::depuis(std::string_view(u)).value(); };
    EXPECT_EQ(o("https://Intranet:443/a"), o("https://intranet/b"));
    EXPECT_NE(o("http://intranet:443"), o("https://intranet:443"));
    EXPECT_NE(o("http://intranet"), o("https://intranet"));
    EXPECT_NE(o("http://intranet:8080"), o("http://intranet"));
    EXPECT_NE(o("https://intranet./"), o("https://intranet/"));
    EXPECT_EQ(o("HTTPS://INTRANET"), o("https://intranet"));
    EXPECT_EQ(o("http://127.1:8080/x"), o("http://127.0.0.1:8080/"));
    EXPECT_EQ(o("http://[0:0:0:0:0:0:0:1]/"), o("http://[::1]/"));
}

// Each case: a host as written (an IPv6 literal in brackets), then the host as the engine
// writes it; a host alone is one the engine refuses.
class HoteCanonique : public testing::TestWithParam<const char*> {};
TEST_P(HoteCanonique, CommeLeMoteurLEcrit) {
    const std::string_view cas = GetParam();
    const auto espace = std::min(cas.find(' '), cas.size());
    const auto ecrit = cas.substr(0, espace);
    const auto moteur =
        espace < cas.size() ? std::optional(std::string(cas.substr(espace + 1))) : std::nullopt;
    const bool ipv6 = ecrit.starts_with('[');
    const auto hote = hoteCanonique(ipv6 ? ecrit.substr(1, ecrit.size() - 2) : ecrit, ipv6);
    EXPECT_EQ(hote && ipv6 ? "[" + *hote + "]" : hote, moteur);
}

INSTANTIATE_TEST_SUITE_P(
    Espaces, HoteCanonique,
    testing::Values("127.1 127.0.0.1", "0x7f.0.0.1 127.0.0.1", "2130706433 127.0.0.1",
                    "127.0.0.%31 127.0.0.1", "127.0.0.1. 127.0.0.1", "1.2.3.256", "09.1.1.1",
                    "Intra%4Eet. intranet.", "", "caf%C3%A9.example", "a%7Bb a{b",
                    "[0:0:0:0:0:0:0:1] [::1]", "[1:0:0:2:0:0:0:3] [1:0:0:2::3]",
                    "[1:0:0:2:0:0:3:4] [1::2:0:0:3:4]", "[0001:DB8::] [1:db8::]",
                    "[1:2:3:4:5:6:7:0] [1:2:3:4:5:6:7:0]", "[::FFFF:192.0.2.1] [::ffff:c000:201]",
                    "[::127.0.0.01]", "[v1.abc]", "[]"));

// Hosts of http(s) inputs from the web-platform-tests URL suite, with the hostname it expects.
INSTANTIATE_TEST_SUITE_P(
    PlateformeWeb, HoteCanonique,
    testing::Values("ExAmPlE.CoM example.com", "192.0x00A80001 192.168.0.1",
                    "%30%78%63%30%2e%30%32%35%30.01%2e 192.168.0.1", "192.168.0.257",
                    "192.168.257 192.168.1.1", "192.168.257.com 192.168.257.com",
                    "999999999 59.154.201.255", "4294967296", "0xffffffff 255.255.255.255",
                    "0xffffffff1", "0x.0x.0 0.0.0.0", "256.0.0.1", "0X7F.0.0.0X7G 0x7f.0.0.0x7g",
                    "1.2.3.4.5.", "0..0x300", "1.2.3.08", "foo.0x4", "foo.09.. foo.09..",
                    "0999999999999999999", "foo.0XFfFfFfFfFfFfFfFfFfAcE123", ".. ..", "%25",
                    "hello%00", "example.com%80", "[1:0::] [1::]", "[::127.0.0.1] [::7f00:1]",
                    "[0:0:0:0:0:0:13.1.68.3] [::d01:4403]", "[0:1:0:1:0:1:0:1] [0:1:0:1:0:1:0:1]",
                    "[0:1:2:3:4:5:6:7:8]", "[0::0::0]", "[0:0:]", "[0:1.00.0.0.0]",
                    "[0:1.290.0.0.0]", "[::1.2.3.4x]", "[:]"));

}  // namespace
}  // namespace brindex
