#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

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
                    CasOrigine{"about:blank", std::nullopt, "", 0},
                    CasOrigine{"data:text/plain,x", std::nullopt, "", 0},
                    CasOrigine{"blob:https://h/1", std::nullopt, "", 0},
                    CasOrigine{"file:///etc/hosts", std::nullopt, "", 0},
                    CasOrigine{"mailto:a@b", std::nullopt, "", 0},
                    CasOrigine{"https://", std::nullopt, "", 0},
                    CasOrigine{"http:intranet", std::nullopt, "", 0},
                    CasOrigine{"pas une url", std::nullopt, "", 0}));

TEST(Origine, EgaliteSurLesTroisChamps) {
    const auto o = [](const char* u) { return *Origine::depuis(std::string_view(u)); };
    EXPECT_EQ(o("https://Intranet:443/a"), o("https://intranet/b"));
    EXPECT_NE(o("http://intranet:443"), o("https://intranet:443"));
    EXPECT_NE(o("http://intranet"), o("https://intranet"));
    EXPECT_NE(o("http://intranet:8080"), o("http://intranet"));
    EXPECT_NE(o("https://intranet./"), o("https://intranet/"));
    EXPECT_EQ(o("HTTPS://INTRANET"), o("https://intranet"));
}

}  // namespace
}  // namespace brindex
