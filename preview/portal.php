<?php
// A stand-in for the Kelvora portal, for the skin generator's preview. It gives a theme what
// the portal gives it (the variables and functions its layouts use), fills the page with
// sample content that shows every part a skin colours, and runs one layout:
//   php portal.php index.php|normal.php|no_menu.php
// The skin lies in skin/ beside this file. The page is meant to be opened from that folder,
// so the theme's "theme/$theme/" has to lead back to it: "theme/.." does.

$layouts = array('index.php', 'normal.php', 'no_menu.php');
$layout = isset($argv[1]) ? $argv[1] : '';
if (!in_array($layout, $layouts, true))
    trigger_error('Nieznany układ strony: ' . $layout, E_USER_ERROR);

$theme = '..';
$site_name = 'Portal Kelvora';
$site_title = 'Podgląd skórki';
$head_info = '<meta name="generator" content="Kelvora Skin Generator">';
$meta_info = '<meta name="description" content="Podgląd skórki na przykładowej stronie">';
$footer1 = 'Wszelkie prawa zastrzeżone &copy; 2026 Portal Kelvora';
$footer2 = 'Strona wygenerowana w 0,02 s. ';

function picture($folder, $name, $alt)
{
    global $theme;
    return '<img src="theme/' . $theme . '/' . $folder . '/' . $name . '" alt="' . $alt . '" border="0" align="absmiddle">';
}

function banner($place)
{
    echo '<div id="banner-' . $place . '" style="width: 468px; height: 60px; margin: 4px auto; border: 1px dashed #999999"></div>';
}

function calendar()
{
    echo '<table id="kalendarz" width="100%" cellspacing="1" cellpadding="1" border="0">';
    echo '<tr><td colspan="7" class="calendar_1">Grudzień 2026</td></tr><tr>';
    foreach (array('Nd', 'Pn', 'Wt', 'Śr', 'Cz', 'Pt', 'So') as $day)
        echo '<td class="calendar_2">' . $day . '</td>';
    echo '</tr><tr>';
    echo '<td class="calendar_3"></td><td class="calendar_3"></td>';
    for ($day = 1, $cell = 2; $day <= 31; ++$day, ++$cell) {
        if ($cell % 7 == 0)
            echo '</tr><tr>';
        echo '<td class="' . ($day == 22 ? 'calendar_4' : 'calendar_3') . '">' . $day . '</td>';
    }
    echo '</tr></table>';
}

function left_menu()
{
    left_menu_open();

    left_menu_title_open();
    echo 'Menu';
    left_menu_title_close();
    left_menu_text_open();
    echo '<div id="menu" class="menu">';
    foreach (array('Strona główna', 'Aktualności', 'Artykuły', 'Forum dyskusyjne', 'Pliki do pobrania', 'Katalog stron') as $item)
        echo picture('gfx', 'p.gif', '') . ' <a href="#' . urlencode($item) . '">' . $item . '</a><br>';
    echo '</div>';
    echo '<div id="blok">Witaj na stronie! Zaloguj się, by pisać na forum i komentować.</div>';
    left_menu_text_close();

    left_menu_title_open();
    echo 'Kalendarz';
    left_menu_title_close();
    left_menu_text_open();
    calendar();
    left_menu_text_close();

    left_menu_close();
}

function right_menu()
{
    right_menu_open();

    right_menu_title_open();
    echo 'Sonda';
    right_menu_title_close();
    right_menu_text_open();
    echo '<form id="sonda" action="#" method="post"><div class="uni_01">Jak podoba się wam nowa skórka?</div>';
    foreach (array('Bardzo', 'Trochę', 'Wcale') as $number => $answer)
        echo '<input type="radio" class="poll" name="glos" value="' . $number . '"' . ($number == 0 ? ' checked' : '') . '> <span class="uni_01">' . $answer . '</span><br>';
    echo picture('gfx', 'poll.gif', '') . picture('gfx', 'poll2.gif', '') . '<br>';
    echo '<input type="submit" value="Głosuj"> <span class="uni_02">Głosów: <span class="o">42</span></span></form>';
    right_menu_text_close();

    right_menu_title_open();
    echo 'Użytkownicy';
    right_menu_title_close();
    right_menu_text_open();
    echo picture('kv_img', 'user_online.gif', 'obecny') . ' <a href="#anna">Anna</a><br>';
    echo picture('kv_img', 'user_offline.gif', 'nieobecny') . ' <a href="#tomasz">Tomasz</a><br>';
    echo picture('kv_img', 'msg_new.gif', 'wiadomość') . ' Nowe wiadomości: 2';
    right_menu_text_close();

    right_menu_close();
}

// The main boxes of a page without menus are the theme's mn_* functions.
function main_box($title, $text)
{
    global $layout;
    if ($layout == 'no_menu.php') {
        mn_title_open();
        echo $title;
        mn_title_close();
        mn_text_open();
        echo $text;
        mn_text_close(0, 0, '', 0, '#druk');
    } else {
        main_title_open();
        echo $title;
        main_title_close();
        main_text_open();
        echo $text;
        main_text_close(0, 0, '', 0, '#druk');
    }
}

function print_main()
{
    global $color;

    main_box('Witamy w portalu', '<div id="glowny">To jest blok maina z tekstem strony. Tak wyglądają odnośniki: '
        . '<a href="#nowy-odnosnik">zwykły odnośnik</a>, <a href="">odnośnik odwiedzony</a> i '
        . '<a href="#najedz">odnośnik pod kursorem (najedź na niego)</a>. '
        . '<font color="' . $color[9] . '">Drobny podpis: dodano 22.12.2026</font></div>');

    news_theme('list', 'Nowa wersja portalu', '', '<span id="news">Wydaliśmy nową wersję portalu: szybsze forum, '
        . 'nowy katalog stron i kalendarz wydarzeń. Zapraszamy do testowania i zgłaszania uwag.</span>',
        'admin', '#wiecej', '22.12.2026', '#komentarze', 3, '#druk', '#wyslij');

    list_open();
    art_theme('Jak zbudować własną skórkę', '<span id="artykul">Skórka to pięć dokumentów i dwa katalogi obrazków. '
        . 'Ten artykuł pokazuje, jak je przygotować.</span>', 'redakcja', '20.12.2026', '#komentarze-art', 5,
        '#druk-art', '#artykul', 128);
    list_body_open('Instrukcja obsługi (PDF)', 'Opis wszystkich modułów portalu.', 'Pobrań: 57');
    list_close();

    echo '<table id="lista" width="100%" border="0" cellspacing="1" cellpadding="2">';
    echo '<tr bgcolor="' . $color[6] . '">';
    foreach (array('Temat', 'Autor', 'Odpowiedzi') as $column)
        echo '<td class="title"><font color="' . $color[7] . '">' . $column . '</font></td>';
    echo '</tr>';
    $topics = array(
        array('Witajcie na forum', 'admin', 12),
        array('Problem z logowaniem', 'Kasia', 4),
        array('Propozycje nowych działów', 'Zbyszek', 9),
        array('Zdjęcia ze zlotu', 'Anna', 21),
    );
    foreach ($topics as $row => $topic)
        echo '<tr bgcolor="' . ($row % 2 == 0 ? $color[5] : $color[8]) . '"><td class="text">'
            . picture('kv_img', $row == 0 ? 'folder_hot.gif' : 'folder.gif', '') . ' <a href="#temat' . $row . '">'
            . $topic[0] . '</a></td><td class="text">' . $topic[1] . '</td><td class="text">' . $topic[2] . '</td></tr>';
    echo '</table><br>';

    main_box('Dodaj komentarz', '<form id="formularz" action="#" method="post">'
        . '<textarea name="tresc" rows="4" cols="40">Treść komentarza: zażółć gęślą jaźń.</textarea><br>'
        . '<input type="text" name="podpis" value="Jan Kowalski"> <input type="submit" value="Wyślij"></form>');
}

include __DIR__ . '/skin/functions.inc.php';
include __DIR__ . '/skin/' . $layout;
