<?
$color[1] = '#A10026';   // kolor uzytkownika - nagłówek
$color[2] = '#A10028';   // kolor uzytkownika - koncówka komentarza
$color[3] = $theme;      // zawiera nazwe katalogu themea
$color[4] = '#A10027';   // kolor uzytkownika - wnetrze i dolna czesc komentarza :)
$color[5] = '#A10029';   // 1 kolor listy (forum, panel admina, itp.)
$color[6] = '#A10030';   // naglowek listy (opis kolumn na forum itp.)
$color[7] = '#A10031';   // kolor czcionki naglowkow listy
$color[8] = '#A10032';   // 2 kolor listy (forum, panel admina, itp.)
$color[9] = '#A10033';   // kolor drobnych podpisow np. w katalogu stron
# =======================
#  poczatek strony (do bannera)
# =======================

function header_open() {

global $color;

echo '<table border="0" align="center" cellpadding="0" cellspacing="0" width="101%
"><tr><td width="100%" class="bigtitle"><center><a href="index.php">Mój serwis</a></center>';

}

function header_close() {
global $color, $f_author;

echo '</td></tr><tr><td class="text" width="100%"></td></tr></table><img src="images/separ.gif" height="2">';

}
#
function left_menu_open() {
global $color;

echo '<table width="145" border="0" cellspacing="0" cellpadding="0"><tr><td>';

}

function left_menu_close() {
global $color;
echo '</td></tr></table>';

}

function right_menu_open() {

global $color;

echo '<table width="150" border="0" cellspacing="0" cellpadding="0"><tr><td>';

}

function right_menu_close() {

global $color;

echo '</td></tr></table>';

}

# tytul lewego okienka menu

function left_menu_title_open() {

global $color;

echo '<table align="center" width="100%" cellspacing="0" cellpadding="0" border="0" style="border-collapse: collapse" bordercolor="#A10003"><tr><td class="title" bgcolor="#A10000"><b><center>';

}

function left_menu_title_close() {
global $color;
echo '</td></tr><td></td></tr>';

}

# end: tytul lewego okienka menu
# tresc lewego okienka menu

function left_menu_text_open() {

global $color;

echo '<tr><td class="block" bgcolor="#A10001">';

}

function left_menu_text_close() {

global $color;

echo '</td></tr></table><img SRC="theme/'.$color[3].'/gfx/separ.gif" width="1" height="7">';

}

# %%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%
# %%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%

# tytul prawego okienka menu

function right_menu_title_open() {

global $color;

echo '<table align="center" width="100%" cellspacing="0" cellpadding="0" border="0"><tr><td class="title" bgcolor="#A10004"><b><center>';

}

function right_menu_title_close() {

global $color;

echo '</td></tr><td></td></tr>';

}

# tresc lewego okienka menu

function right_menu_text_open() {

global $color;

echo '<tr><td class="block" bgcolor="#A10005">';

}

function right_menu_text_close() {

global $color;

echo '</td></tr></table><img SRC="theme/'.$color[3].'/gfx/separ.gif" width="1" height="7">';

}

# %%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%
# %%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%

# tytul okienka maina

function main_title_open() {

global $color;

echo '<table align="center" width="100%" cellspacing="0" cellpadding="0" border="0"><tr><td class="title" bgcolor="#A10006"><b>';

}

function main_title_close() {

global $color;

echo '</td></tr><td><img SRC="theme/'.$color[3].'/gfx/separ.gif" width="1" height="1"></td></tr>';

}

# tresc okienka maina

function main_text_open() {

global $color;

echo '<tr><td class="text" bgcolor="#A10007">';

}

function main_text_close($poster=0, $date=0, $comment=0, $comment_num=0, $print=0) {

global $color;

$print = '<a href="'.$print.'"><img SRC="theme/'.$color[3].'/gfx/print.gif" border="0" align="absmiddle"></a>';

if($comment<>'')
$comment = '<a href="'.$comment.'">komentarz['.$comment_num.']</a> | ';

if($portal<>'0' AND $date<>0) {
echo '</td></tr><td></td></tr><tr><td width="100%" class="block" align="right">'.$comment.$print.' </TD></tr>';

}

echo '</td></tr></table><br>';

}

# tytul okienka maina NM

function mn_title_open() {

global $color;

echo '<table align="center" width="100%" cellspacing="0" cellpadding="0" border="0"><tr><td class="title" bgcolor="#A10006"><b>';

}

function mn_title_close() {

global $color;

echo '</td></tr><td></td></tr>';
}
# tresc okienka maina

function mn_text_open() {

global $color;

echo '<tr><td class="text" bgcolor="#A10007">';

}

function mn_text_close($poster=0, $date=0, $comment=0, $comment_num=0, $print=0) {

global $color;

$print = '<a href="'.$print.'"><img SRC="theme/'.$color[3].'/gfx/print.gif" border="0" align="absmiddle"></a>';

if($comment<>'')
$comment = '<a href="'.$comment.'">komentarz['.$comment_num.']</a> | ';
if($portal<>'0' AND $date<>0) {

echo '</td></tr><td><img SRC="theme/'.$color[3].'/gfx/separ.gif" width="1" height="1"></td></tr><tr><td width="100%" class="block">'.$comment.$print.'</TD></tr>';

}
echo '</td></tr></table><br>';
}
# podpisy do newsow

function news_theme($mod, $title, $icon, $text, $poster, $textcd, $date, $comment, $comment_num, $print, $send) {
global $color;

if($mod=='list') {
if($textcd<>'') $textcd = '<a href="'.$textcd.'">więcej</a> | '; else $textcd = '';
} else {
if($textcd<>'') $text = $text.'
<br><br>'.$textcd;

}

if($icon<>'') $text = '<img src="'.$icon.'" align="right">'.$text;
$send = '<a href="'.$send.'" title="wyślij znajomemu"><img SRC="theme/'.$color[3].'/gfx/mail.gif" border="0" align="absmiddle"></a> ';
$print = '<a href="'.$print.'" title="wersja do druku" target="_blank"><img SRC="theme/'.$color[3].'/gfx/print.gif" border="0" align="absmiddle"></a>';
$comment = '<a href="'.$comment.'">komentarz['.$comment_num.']</a>';

echo '<table align="center" width="100%" cellspacing="0" cellpadding="0" border="0">
<tr><td class="title" bgcolor="#A10008"><b>';

echo $title.'</b> - '.$date;

echo '</td></tr><td></td></tr><tr><td class="text" bgcolor="#A10009">';

echo $text;
if($mod=='more') unset($textcd);

if($mod<>'err') { echo '</td></tr><tr><td></td></tr><tr><td>
<table border="0" cellpadding="0" cellspacing="0" width="100%" bgcolor="#A10010"><tr><td class="title"><font SIZE="1">dodał: <b>'.$poster.'</b></td><td class="title" align="right">'.$textcd.$comment.' | '.$print.' '.$send.'</td></tr></table>
</td></tr>';

}

echo '</td></tr></table><img SRC="theme/'.$color[3].'/gfx/separ.gif" width="1" height="9">';

}

function art_theme($title, $text, $poster, $date, $comment, $comment_num, $print, $more, $opened) {

global $color;

$more = '<a href="'.$more.'">pokaż artykuł</a>';
$print = '<a href="'.$print.'" title="wersja do druku" target="_blank"><img SRC="theme/'.$color[3].'/gfx/print.gif" border="0" align="absmiddle"></a>';
$comment = '<a href="'.$comment.'">komentarz['.$comment_num.']</a>';

echo '<tr><td><table width="100%" border="0" cellspacing="0" cellpadding="0" bgcolor="#000000" align="center"><tr><td><table width="100%" border="0" cellspacing="1" cellpadding="0">
<tr><td class="title" bgcolor="'.$color[1].'"><b>';

echo $title;

echo '</b></td></tr><tr><td class="title" bgcolor="'.$color[4].'">';

echo $text;

echo '</td></tr>';

if($mod<>'err') {
echo '
<tr><td bgcolor="'.$color[4].'" colspan="2"><table width="100%" cellspacing="0" cellpadding="0" border="0">
<tr><td class="title">odsłon: '.$opened.'</td><td class="title"><div align="right">'.$more.' | '.$comment.' | '.$print.'</div></td></tr></table></td></tr>';

}

echo '</table></td></tr><tr><td bgcolor="'.$color[2].'"><img width="1" height="8"></td></tr></table></td></tr>';

}

# end: tresc okienka maina

function footer($footer1, $footer2) { global $color; echo '<br><div align="center" class="uni_02">'.$footer2; echo 'Powered by <a href="https://kelvora.example/skin-generator/">Kelvora Skin Generator</a>'; }

# funkcje listowania (pliki downloadu, arty itp.)
function list_open() {
global $color;

echo '<table width="99%" border="0" cellspacing="0" cellpadding="1" align="center">';

}

function list_close() {

global $color; echo '</table>';

}

# otworzenie elementu listy

function list_body_open($title="", $text="", $others="") {
global $color;

echo '
<tr> 
<td>
<table width="100%" border="0" cellspacing="0" cellpadding="0" bgcolor="#000000" align="center">
<tr><td><table width="100%" border="0" cellspacing="1" cellpadding="0">
<tr><td class="title" bgcolor="'.$color[1].'"><b>'.$title.'</b></td></tr><tr><td class="title" bgcolor="'.$color[4].'">'.$text.'</td></tr>';
if($others<>'') {
echo '<tr><td bgcolor="'.$color[4].'" class="title" colspan="2"><div align="right">'.$others.'&nbsp;</td></tr>';

}

echo '</table></td></tr><tr><td bgcolor="'.$color[2].'"><img width="1" height="8"></td></tr></table></td></tr>';
}
