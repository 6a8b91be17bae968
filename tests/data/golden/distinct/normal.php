<html>
<head>
<title><? echo $site_name ?> - <? echo $site_title ?></title>
<meta http-equiv="Content-Type" content="text/html; charset=iso-8859-2">
<? echo $head_info ?> 
<? echo $meta_info ?>
<link rel="stylesheet" href="<? echo "theme/$theme/"; ?>style.css" type="text/css">
<style type="text/css"><!--

.text     { font-family: Verdana; font-size: 12px; text-align: justify; padding-top: 3px; padding-right: 5px; padding-bottom: 3px; padding-left: 5px; color: #A10044; font-weight: normal}

--></style>
</head>
<body>
<?

header_open();
echo '<center>';
banner('bannerA');
echo '</center>';
header_close();

?>
<table width="103%
" border="0" cellspacing="0" cellpadding="0" align="center">
<tr>
<td colspan="5"><img src="<? echo "theme/$theme/"; ?>gfx/separ.gif" width="3" height="5"></td>
</tr>
<tr>
<td width="145" valign="top">
<? left_menu(); ?>
</td>
<td valign="top" width="5">
<img src="<? echo "theme/$theme/"; ?>gfx/separ.gif" width="5" height="5"></td>
<td valign="top" width="615">
<? print_main() ?>
</td>
</tr>
</table>
<table align="center" width="100%" cellspacing="0" cellpadding="0" border="0">
<tr>
<td class="title"><center><? echo $footer1 ?></td> 
</tr>
</table>
</td>
<td valign="top" width="5"></td>
<td width="145" valign="top">&nbsp;</td>
</tr>
</table>
<? footer($footer1, $footer2); ?> 
</body>
</html>
