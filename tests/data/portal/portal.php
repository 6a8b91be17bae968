<?php
// A stand-in for the portal's side of a theme: it sets the variables and functions a theme
// expects, loads the theme's functions and runs one of its page layouts, printing the page.
//
//   php -d short_open_tag=1 portal.php PORTAL_FOLDER THEME LAYOUT
//
// PORTAL_FOLDER holds theme/THEME/ with the saved skin; LAYOUT is index.php, normal.php or
// no_menu.php. The menus and the main column use the theme's box functions, so every
// function of functions.inc.php a page normally calls runs too.

error_reporting(E_ALL);
if ($argc !== 4) {
    fwrite(STDERR, "usage: portal.php PORTAL_FOLDER THEME LAYOUT\n");
    exit(2);
}
[, $portal_folder, $theme, $layout] = $argv;
chdir($portal_folder);

$site_name = 'Stand-in site';
$site_title = 'Front page';
$head_info = '<!-- head info -->';
$meta_info = '<meta name="generator" content="stand-in portal">';
$footer1 = 'First footer';
$footer2 = 'Second footer';
$f_author = 'stand-in author';

function banner($place)
{
    echo "[banner $place]";
}

function left_menu()
{
    left_menu_open();
    left_menu_title_open();
    echo 'Menu';
    left_menu_title_close();
    left_menu_text_open();
    echo '<a href="index.php">Home</a>';
    left_menu_text_close();
    left_menu_close();
}

function right_menu()
{
    right_menu_open();
    right_menu_title_open();
    echo 'Calendar';
    right_menu_title_close();
    right_menu_text_open();
    echo 'Today';
    right_menu_text_close();
    right_menu_close();
}

function print_main()
{
    main_title_open();
    echo 'Welcome';
    main_title_close();
    main_text_open();
    echo 'Main text';
    main_text_close('poster', '2024-01-01', 1, 3, 1);
    news_theme('news', 'A news title', 'icon.gif', 'News text', 'poster', 'More text', '2024-01-02', 1, 2, 1, 1);
    art_theme('An article', 'Article text', 'poster', '2024-01-03', 1, 0, 1, 1, 1);
    list_open();
    list_body_open('List title', 'List text', 'others');
    list_close();
}

include "theme/$theme/functions.inc.php";
include "theme/$theme/$layout";
