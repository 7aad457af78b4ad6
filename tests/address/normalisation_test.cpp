#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "address/normalisation.hpp"

namespace brindex {
namespace {

struct CasNormalisation {
    std::string saisi;
    std::optional<std::string> attendu;  // the URL's text, or nothing
    friend std::ostream& operator<<(std::ostream& o, const CasNormalisation& c) {
        return o << c.saisi;
    }
};

class Normalisation : public testing::TestWithParam<CasNormalisation> {};

TEST_P(Normalisation, DonneLaBonneUrl) {
    const auto& cas = GetParam();
    const auto url = normaliserAdresse(cas.saisi);
    if (!cas.attendu) {
        EXPECT_FALSE(url.has_value()) << url->texte();
    } else {
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->texte(), *cas.attendu);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TableDesExemples, Normalisation,
    testing::Values(CasNormalisation{"", std::nullopt},
                    CasNormalisation{"  \n\t \r\n ", std::nullopt},
                    CasNormalisation{"  intranet  ", "https://intranet"},
                    CasNormalisation{"intranet:8080/wiki/", "https://intranet:8080/wiki/"},
                    CasNormalisation{"203.0.113.10", "https://203.0.113.10"},
                    CasNormalisation{"localhost:3000", "http://localhost:3000"},
                    CasNormalisation{"LocalHost", "http://LocalHost"},
                    CasNormalisation{"imprimante.local", "http://imprimante.local"},
                    CasNormalisation{"127.0.0.1", "http://127.0.0.1"},
                    CasNormalisation{"10.20.30.40", "http://10.20.30.40"},
                    CasNormalisation{"172.16.0.1", "http://172.16.0.1"},
                    CasNormalisation{"172.31.255.255", "http://172.31.255.255"},
                    CasNormalisation{"172.15.0.1", "https://172.15.0.1"},
                    CasNormalisation{"172.32.0.1", "https://172.32.0.1"},
                    CasNormalisation{"192.168.1.10:8080/app", "http://192.168.1.10:8080/app"},
                    CasNormalisation{"192.169.1.1", "https://192.169.1.1"},
                    CasNormalisation{"169.254.10.20", "https://169.254.10.20"},
                    CasNormalisation{"10.0.0.256", "https://10.0.0.256"},
                    CasNormalisation{"10.0.0", "https://10.0.0"},
                    CasNormalisation{"10.0.0.1.intranet", "http://10.0.0.1.intranet"},
                    CasNormalisation{"::1", "http://[::1]"},
                    CasNormalisation{"[::1]:8080", "http://[::1]:8080"},
                    CasNormalisation{"[fd00::5]", "https://[fd00::5]"},
                    CasNormalisation{"http://203.0.113.10", "http://203.0.113.10"},
                    CasNormalisation{"HTTPS://intranet", "HTTPS://intranet"},
                    CasNormalisation{"ftp://intranet", std::nullopt},
                    CasNormalisation{"https://", std::nullopt},
                    CasNormalisation{"intranet/recherche?q=x", std::nullopt},
                    CasNormalisation{"intranet/page#haut", std::nullopt},
                    CasNormalisation{"intranet:0", std::nullopt},
                    CasNormalisation{"intranet:65535", "https://intranet:65535"},
                    CasNormalisation{"intranet:70000", std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    CasLimites, Normalisation,
    testing::Values(
        // "://" anywhere means a scheme was typed; this one is no scheme at all.
        CasNormalisation{"intranet/a://b", std::nullopt},
        // Only the exact "::1" gets brackets.
        CasNormalisation{"::1/x", std::nullopt}, CasNormalisation{"[::1", std::nullopt},
        CasNormalisation{"marie@intranet", std::nullopt},
        CasNormalisation{"https://marie:secret@intranet", std::nullopt},
        CasNormalisation{"\t\nintranet\r\n", "https://intranet"},
        CasNormalisation{"\xC2\xA0intranet\xE3\x80\x80", "https://intranet"},
        CasNormalisation{"\xC2\x85intranet", "https://intranet"},
        CasNormalisation{"intra net", std::nullopt},
        CasNormalisation{"LOCALHOST", "http://LOCALHOST"},
        CasNormalisation{"Imprimante.LOCAL", "http://Imprimante.LOCAL"},
        CasNormalisation{"a.10.b.0.0.1", "http://a.10.b.0.0.1"},
        CasNormalisation{"+10.0.0.1", "http://+10.0.0.1"},
        CasNormalisation{"-1.0.0.1", "https://-1.0.0.1"},
        CasNormalisation{"10..0.0.1", "http://10..0.0.1"},
        CasNormalisation{"intranet/?", "https://intranet/?"},
        CasNormalisation{"intranet/#", "https://intranet/#"},
        CasNormalisation{"intranet:", "https://intranet:"},
        CasNormalisation{"intranet/%zz", std::nullopt},
        CasNormalisation{"http://intranet:99999999999999999999999", std::nullopt},
        CasNormalisation{"javascript://intranet", std::nullopt}));

struct CasHote {
    std::string hote;
    bool local;
    friend std::ostream& operator<<(std::ostream& o, const CasHote& c) { return o << c.hote; }
};

class HoteLocal : public testing::TestWithParam<CasHote> {};

TEST_P(HoteLocal, Reconnu) {
    EXPECT_EQ(estHoteLocalOuPrive(GetParam().hote), GetParam().local);
}

INSTANTIATE_TEST_SUITE_P(
    Hotes, HoteLocal,
    testing::Values(
        CasHote{"localhost", true}, CasHote{"LOCALHOST", true}, CasHote{"[::1]", true},
        CasHote{"::1", true}, CasHote{"imprimante.local", true}, CasHote{"Imprimante.LOCAL", true},
        CasHote{"local", false}, CasHote{"localhost.", false}, CasHote{"wiki.localhost", false},
        CasHote{"10.0.0.1", true}, CasHote{"127.8.9.10", true}, CasHote{"172.16.0.0", true},
        CasHote{"172.31.0.0", true}, CasHote{"172.15.0.0", false}, CasHote{"172.32.0.0", false},
        CasHote{"192.168.0.1", true}, CasHote{"192.167.0.1", false}, CasHote{"169.254.1.1", false},
        CasHote{"100.64.0.1", false}, CasHote{"0.0.0.0", false}, CasHote{"fe80::1", false},
        CasHote{"fd00::5", false}, CasHote{"10.0.0.256", false}, CasHote{"10.0.0", false},
        CasHote{"10.0.0.1.5", false}, CasHote{"a.10.b.0.0.1", true}, CasHote{"+10.0.0.1", true},
        CasHote{"-1.0.0.1", false}, CasHote{"10..0.0.1", true}, CasHote{"10.+-1.0.0.1", true},
        CasHote{"10.0.0.99999999999999999999", false},
        CasHote{"99999999999999999999.10.0.0.1", true}, CasHote{"", false}, CasHote{"[]", false},
        CasHote{"intranet", false}));

}  // namespace
}  // namespace brindex
